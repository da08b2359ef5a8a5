#include "tools/ledger_store.h"

#include <cstdio>
#include <cstdlib>

const char kLedgerFileName[] = "brontelixLedger.db";

namespace {

// "BXLG" in the database header: a file with another application id is not ours to write.
const int kApplicationId = 0x42584C47;
const int kSchemaVersion = 1;
// Another process on the same file (a reader of holds or history) is waited for, not failed on.
const int kBusyMilliseconds = 10000;

const char kSchema[] =
    "CREATE TABLE ledger_schema(version INTEGER NOT NULL);"
    "CREATE TABLE runs("
    "  id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT NOT NULL, kind TEXT NOT NULL,"
    "  result TEXT NOT NULL, items_size INTEGER NOT NULL, items_sha256 TEXT NOT NULL);"
    "CREATE TABLE run_scales("
    "  run INTEGER NOT NULL REFERENCES runs(id), position INTEGER NOT NULL,"
    "  address TEXT NOT NULL, port INTEGER NOT NULL, master_address INTEGER NOT NULL,"
    "  grp INTEGER NOT NULL, outcome INTEGER NOT NULL, accepted INTEGER NOT NULL,"
    "  total INTEGER NOT NULL, passed_over INTEGER NOT NULL, milliseconds INTEGER NOT NULL,"
    "  recorded INTEGER NOT NULL, PRIMARY KEY(run, position)) WITHOUT ROWID;"
    "CREATE TABLE scales("
    "  id INTEGER PRIMARY KEY, address TEXT NOT NULL, port INTEGER NOT NULL,"
    "  master_address INTEGER NOT NULL, grp INTEGER NOT NULL, UNIQUE(address, port));"
    "CREATE TABLE holds("
    "  scale INTEGER NOT NULL REFERENCES scales(id), code TEXT NOT NULL,"
    "  register BLOB NOT NULL, run INTEGER NOT NULL REFERENCES runs(id),"
    "  PRIMARY KEY(scale, code)) WITHOUT ROWID;";

// A prepared statement, finalised on the way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return stmt_ != nullptr; }
  Statement& Bind(int at, const std::string& text) {
    sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int at, const std::string& bytes) {
    sqlite3_bind_blob(stmt_, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int at, long long value) {
    sqlite3_bind_int64(stmt_, at, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // Steps a statement that returns no rows and makes it ready to be bound again.
  bool Run() {
    const int rc = Step();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }
  void Reset() { sqlite3_reset(stmt_); }
  long long Int(int column) { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// "127.0.9.1:3001" -> address and port; a bare address leaves the port at 0 (any).
void SplitScale(const std::string& scale, std::string* address, int* port) {
  *address = scale;
  *port = 0;
  const std::size_t colon = scale.rfind(':');
  if (colon == std::string::npos) return;
  *address = scale.substr(0, colon);
  *port = std::atoi(scale.c_str() + colon + 1);
}

}  // namespace

Ledger::~Ledger() { sqlite3_close(db_); }

bool Ledger::Fail(const std::string& what, std::string* error) {
  *error = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
  return false;
}

bool Ledger::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = message ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

bool Ledger::Open(const std::string& path, Mode mode, std::string* error) {
  sqlite3_close(db_);
  db_ = nullptr;
  int flags = mode == kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (mode == kCreate) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    Fail("cannot open " + path, error);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite opens a file it may not write read-only without a word: say so before any send.
  const bool cannotWrite = mode != kReadOnly && sqlite3_db_readonly(db_, "main") == 1;
  if (cannotWrite) *error = "cannot be written (a read-only file or folder)";
  if (!cannotWrite && CheckOurs(mode != kReadOnly, error)) return true;
  *error = path + ": " + *error;
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

bool Ledger::CheckOurs(bool mayCreate, std::string* error) {
  // The first read of the file: a file that is no database fails here.
  Statement tables(db_, "SELECT count(*) FROM sqlite_master");
  if (!tables.Ok() || tables.Step() != SQLITE_ROW) return Fail("not a readable database", error);
  const long long tableCount = tables.Int(0);
  Statement id(db_, "PRAGMA application_id");
  if (!id.Ok() || id.Step() != SQLITE_ROW) return Fail("not a readable database", error);
  const long long applicationId = id.Int(0);
  if (tableCount == 0 && applicationId == 0) {
    if (!mayCreate) return true;  // empty: holds nothing yet
    // A new ledger (or an empty file): the schema and the marks in one transaction.
    std::string sql = std::string("BEGIN IMMEDIATE;") + kSchema +
                      "INSERT INTO ledger_schema(version) VALUES(" +
                      std::to_string(kSchemaVersion) + ");PRAGMA application_id=" +
                      std::to_string(kApplicationId) + ";COMMIT;";
    if (Exec(sql.c_str(), error)) return true;
    Exec("ROLLBACK", error);
    return Fail("cannot create the ledger", error);
  }
  if (applicationId != kApplicationId) {
    *error = "not a ledger of brontelix (another program's database)";
    return false;
  }
  Statement version(db_, "SELECT version FROM ledger_schema");
  if (!version.Ok() || version.Step() != SQLITE_ROW) return Fail("damaged ledger (no schema mark)", error);
  if (version.Int(0) != kSchemaVersion) {
    *error = "a ledger of version " + std::to_string(version.Int(0)) + ", this brontelix knows " +
             std::to_string(kSchemaVersion);
    return false;
  }
  return true;
}

bool Ledger::Held(const std::string& address, int port, HeldRegisters* held, std::string* error) {
  held->clear();
  Statement q(db_,
              "SELECT h.code, h.register FROM holds h JOIN scales s ON s.id = h.scale"
              " WHERE s.address = ?1 AND s.port = ?2");
  if (!q.Ok()) return Fail("cannot read the ledger", error);
  q.Bind(1, address).Bind(2, static_cast<long long>(port));
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) (*held)[q.Text(0)] = q.Text(1);
  if (rc != SQLITE_DONE) return Fail("cannot read the ledger", error);
  return true;
}

bool Ledger::Record(const LedgerRun& run, std::string* error) {
  if (!Exec("BEGIN IMMEDIATE", error)) return Fail("cannot write the ledger", error);
  bool ok = true;
  {
    Statement insertRun(db_,
                        "INSERT INTO runs(started, ended, kind, result, items_size, items_sha256)"
                        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    Statement insertScaleRun(db_,
                             "INSERT INTO run_scales(run, position, address, port, master_address,"
                             " grp, outcome, accepted, total, passed_over, milliseconds, recorded)"
                             " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    Statement upsertScale(db_,
                          "INSERT INTO scales(address, port, master_address, grp) VALUES(?1, ?2, ?3, ?4)"
                          " ON CONFLICT(address, port) DO UPDATE SET"
                          " master_address = excluded.master_address, grp = excluded.grp");
    Statement scaleId(db_, "SELECT id FROM scales WHERE address = ?1 AND port = ?2");
    Statement upsertHold(db_,
                         "INSERT INTO holds(scale, code, register, run) VALUES(?1, ?2, ?3, ?4)"
                         " ON CONFLICT(scale, code) DO UPDATE SET"
                         " register = excluded.register, run = excluded.run");
    ok = insertRun.Ok() && insertScaleRun.Ok() && upsertScale.Ok() && scaleId.Ok() && upsertHold.Ok();
    ok = ok && insertRun.Bind(1, run.started).Bind(2, run.ended).Bind(3, run.kind).Bind(4, run.result)
                   .Bind(5, run.itemsSize).Bind(6, run.itemsHash).Run();
    const long long runId = sqlite3_last_insert_rowid(db_);
    for (std::size_t i = 0; ok && i < run.scales.size(); ++i) {
      const LedgerScaleRun& s = run.scales[i];
      const bool recorded = s.recorded && !s.address.empty() && run.registers;
      ok = insertScaleRun.Bind(1, runId).Bind(2, static_cast<long long>(i + 1)).Bind(3, s.address)
               .Bind(4, static_cast<long long>(s.port)).Bind(5, static_cast<long long>(s.masterAddress))
               .Bind(6, static_cast<long long>(s.group)).Bind(7, static_cast<long long>(s.outcome))
               .Bind(8, static_cast<long long>(s.accepted)).Bind(9, static_cast<long long>(s.total))
               .Bind(10, static_cast<long long>(s.passedOver))
               .Bind(11, static_cast<long long>(s.milliseconds)).Bind(12, recorded ? 1LL : 0LL).Run();
      if (!ok || !recorded) continue;
      ok = upsertScale.Bind(1, s.address).Bind(2, static_cast<long long>(s.port))
               .Bind(3, static_cast<long long>(s.masterAddress))
               .Bind(4, static_cast<long long>(s.group)).Run();
      scaleId.Bind(1, s.address).Bind(2, static_cast<long long>(s.port));
      ok = ok && scaleId.Step() == SQLITE_ROW;
      const long long scale = ok ? scaleId.Int(0) : 0;
      scaleId.Reset();
      for (std::size_t k = 0; ok && k < s.sent.size(); ++k) {
        const int at = s.sent[k];
        ok = at >= 0 && static_cast<std::size_t>(at) < run.registers->size();
        if (!ok) break;
        const std::string stamped = StampedRegister((*run.registers)[at], s.masterAddress, s.group);
        ok = upsertHold.Bind(1, scale).Bind(2, RegisterCode(stamped)).BindBlob(3, stamped)
                 .Bind(4, runId).Run();
      }
    }
  }
  if (ok && Exec("COMMIT", error)) return true;
  if (ok) {
    // COMMIT itself failed: keep its reason.
    std::string ignored;
    Exec("ROLLBACK", &ignored);
    *error = "cannot write the ledger: " + *error;
    return false;
  }
  Fail("cannot write the ledger", error);
  std::string ignored;
  Exec("ROLLBACK", &ignored);
  return false;
}

bool Ledger::Holds(const std::string& scale, const std::string& code, std::vector<HeldArticle>* out,
                   std::string* error) {
  out->clear();
  std::string address;
  int port = 0;
  SplitScale(scale, &address, &port);
  std::string codeField;
  if (!code.empty()) {
    char text[32];
    std::snprintf(text, sizeof text, "%06lld", std::atoll(code.c_str()));
    codeField = text;
  }
  Statement q(db_,
              "SELECT s.address, s.port, s.master_address, s.grp, h.code, h.register, h.run,"
              " r.started FROM holds h JOIN scales s ON s.id = h.scale"
              " LEFT JOIN runs r ON r.id = h.run"
              " WHERE (?1 = '' OR s.address = ?1) AND (?2 = 0 OR s.port = ?2)"
              " AND (?3 = '' OR h.code = ?3)"
              " ORDER BY s.address, s.port, h.code");
  if (!q.Ok()) return Fail("cannot read the ledger", error);
  q.Bind(1, address).Bind(2, static_cast<long long>(port)).Bind(3, codeField);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    HeldArticle a;
    a.address = q.Text(0);
    a.port = static_cast<int>(q.Int(1));
    a.masterAddress = static_cast<int>(q.Int(2));
    a.group = static_cast<int>(q.Int(3));
    a.code = q.Text(4);
    a.registerData = q.Text(5);
    a.run = q.Int(6);
    a.runStarted = q.Text(7);
    out->push_back(a);
  }
  if (rc != SQLITE_DONE) return Fail("cannot read the ledger", error);
  return true;
}

bool Ledger::History(int last, std::vector<HistoryRun>* out, std::string* error) {
  out->clear();
  Statement runs(db_,
                 "SELECT id, started, ended, kind, result, items_size, items_sha256 FROM"
                 " (SELECT * FROM runs ORDER BY id DESC LIMIT ?1) ORDER BY id");
  Statement scales(db_,
                   "SELECT address, port, master_address, grp, outcome, accepted, total,"
                   " passed_over, milliseconds, recorded FROM run_scales WHERE run = ?1"
                   " ORDER BY position");
  if (!runs.Ok() || !scales.Ok()) return Fail("cannot read the ledger", error);
  runs.Bind(1, last > 0 ? static_cast<long long>(last) : -1LL);
  int rc;
  while ((rc = runs.Step()) == SQLITE_ROW) {
    HistoryRun r;
    r.id = runs.Int(0);
    r.started = runs.Text(1);
    r.ended = runs.Text(2);
    r.kind = runs.Text(3);
    r.result = runs.Text(4);
    r.itemsSize = runs.Int(5);
    r.itemsHash = runs.Text(6);
    scales.Bind(1, r.id);
    int src;
    while ((src = scales.Step()) == SQLITE_ROW) {
      LedgerScaleRun s;
      s.address = scales.Text(0);
      s.port = static_cast<int>(scales.Int(1));
      s.masterAddress = static_cast<int>(scales.Int(2));
      s.group = static_cast<int>(scales.Int(3));
      s.outcome = static_cast<int>(scales.Int(4));
      s.accepted = static_cast<int>(scales.Int(5));
      s.total = static_cast<int>(scales.Int(6));
      s.passedOver = static_cast<int>(scales.Int(7));
      s.milliseconds = static_cast<int>(scales.Int(8));
      s.recorded = scales.Int(9) != 0;
      r.scales.push_back(s);
    }
    scales.Reset();
    if (src != SQLITE_DONE) return Fail("cannot read the ledger", error);
    out->push_back(r);
  }
  if (rc != SQLITE_DONE) return Fail("cannot read the ledger", error);
  return true;
}
