#include "tools/ledger_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const char kLedgerFileName[] = "brontelixLedger.db";

namespace {

// "BXLG" in the database header: a file with another application id is not ours to write.
const int kApplicationId = 0x42584C47;
const int kSchemaVersion = 1;
// Another process on the same file (a reader of holds or history) is waited for, not failed on.
const int kBusyMilliseconds = 10000;

// The rows of one article code lie together (the key starts with the code), so a run that changes
// a few articles writes a few pages. A register is kept once, as the 130 bytes a scale receives with its stamp places (0-1, 4-5)
// as "0000"; each scale's row of an article gives those four places: most scales hold the same
// articles, and the ledger stays small and quick to read. The view `held` shows every register
// as its scale received it, for people who query the file.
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
    "CREATE TABLE registers(id INTEGER PRIMARY KEY, body BLOB NOT NULL UNIQUE);"
    "CREATE TABLE holds("
    "  scale INTEGER NOT NULL REFERENCES scales(id), code TEXT NOT NULL, stamps TEXT NOT NULL,"
    "  register INTEGER NOT NULL REFERENCES registers(id), run INTEGER NOT NULL REFERENCES runs(id),"
    "  PRIMARY KEY(code, scale)) WITHOUT ROWID;"
    "CREATE VIEW held AS SELECT s.address, s.port, h.code,"
    "  CAST(substr(h.stamps, 1, 2) || substr(r.body, 3, 2) || substr(h.stamps, 3, 2) ||"
    "  substr(r.body, 7) AS BLOB) AS register, h.run"
    "  FROM holds h JOIN scales s ON s.id = h.scale JOIN registers r ON r.id = h.register;";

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
  // A text column of up to eight bytes as a number (PackText), without a copy.
  bool Packed(int column, std::uint64_t* packed) {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return bytes && PackText(static_cast<const char*>(bytes), static_cast<std::size_t>(size), packed);
  }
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
  // One thread uses the connection: no lock around each of the 400 000 row reads of a send.
  flags |= SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    Fail("cannot open " + path, error);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  sqlite3_extended_result_codes(db_, 1);
  // A run reads every scale's rows and may change a page of each: room for all of them (64 MB
  // at most, taken only as needed), so nothing is written before the commit.
  std::string ignored;
  Exec("PRAGMA cache_size=-65536", &ignored);
  Exec("PRAGMA mmap_size=268435456", &ignored);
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

bool Ledger::LoadBodies(std::string* error) {
  if (bodiesLoaded_) return true;
  Statement q(db_, "SELECT id, body FROM registers");
  if (!q.Ok()) return Fail("cannot read the ledger", error);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    const long long id = q.Int(0);
    const std::string body = q.Text(1);
    idByBody_[body] = id;
    bodyIds_.insert(id);
  }
  if (rc != SQLITE_DONE) {
    ForgetBodies();
    return Fail("cannot read the ledger", error);
  }
  bodiesLoaded_ = true;
  return true;
}

void Ledger::ForgetBodies() {
  idByBody_.clear();
  bodyIds_.clear();
  bodiesLoaded_ = false;
  holdsByScale_.clear();
  holdsLoaded_ = false;
}

bool Ledger::LoadHolds(std::string* error) {
  if (holdsLoaded_) return true;
  if (!LoadBodies(error)) return false;
  std::unordered_map<long long, HeldRegisters*> byId;
  Statement scales(db_, "SELECT id, address, port FROM scales");
  if (!scales.Ok()) return Fail("cannot read the ledger", error);
  int rc;
  while ((rc = scales.Step()) == SQLITE_ROW)
    byId[scales.Int(0)] = &holdsByScale_[scales.Text(1) + ":" + std::to_string(scales.Int(2))];
  if (rc != SQLITE_DONE) return Fail("cannot read the ledger", error);
  // One pass over the whole table, in the order of its key (code first): a send reads every
  // scale's rows anyway.
  Statement q(db_, "SELECT scale, code, stamps, register FROM holds");
  if (!q.Ok()) return Fail("cannot read the ledger", error);
  while ((rc = q.Step()) == SQLITE_ROW) {
    const auto scale = byId.find(q.Int(0));
    HeldEntry entry;
    entry.body = q.Int(3);
    const bool packed = q.Packed(1, &entry.code) && q.Packed(2, &entry.stamps);
    if (scale == byId.end() || bodyIds_.count(entry.body) == 0) {
      holdsByScale_.clear();
      *error = "damaged ledger (an article of no scale or without its register)";
      return false;
    }
    // A code of no layout of ours is never looked up: such a register is always sent.
    if (packed) scale->second->push_back(entry);
  }
  if (rc != SQLITE_DONE) {
    holdsByScale_.clear();
    return Fail("cannot read the ledger", error);
  }
  // The table's key puts the rows in code order already; sorted only when they are not.
  const auto byCode = [](const HeldEntry& a, const HeldEntry& b) { return a.code < b.code; };
  for (auto& scale : holdsByScale_)
    if (!std::is_sorted(scale.second.begin(), scale.second.end(), byCode))
      std::sort(scale.second.begin(), scale.second.end(), byCode);
  holdsLoaded_ = true;
  return true;
}

bool Ledger::Held(const std::string& address, int port, HeldRegisters* held, std::string* error) {
  held->clear();
  if (!LoadHolds(error)) return false;
  const auto rows = holdsByScale_.find(address + ":" + std::to_string(port));
  if (rows != holdsByScale_.end()) *held = rows->second;
  return true;
}

bool Ledger::BodyIds(const std::vector<std::string>& bodies, std::vector<long long>* ids,
                     std::string* error) {
  ids->assign(bodies.size(), -1);
  if (!LoadBodies(error)) return false;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const auto found = idByBody_.find(bodies[i]);
    if (found != idByBody_.end()) (*ids)[i] = found->second;
  }
  return true;
}

bool Ledger::Record(const LedgerRun& run, std::string* error) {
  if (!LoadBodies(error)) return false;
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
                         "INSERT INTO holds(scale, code, stamps, register, run) VALUES(?1, ?2, ?3, ?4, ?5)"
                         " ON CONFLICT(code, scale) DO UPDATE SET stamps = excluded.stamps,"
                         " register = excluded.register, run = excluded.run");
    Statement insertBody(db_, "INSERT INTO registers(body) VALUES(?1)");
    ok = insertRun.Ok() && insertScaleRun.Ok() && upsertScale.Ok() && scaleId.Ok() &&
         upsertHold.Ok() && insertBody.Ok();
    ok = ok && insertRun.Bind(1, run.started).Bind(2, run.ended).Bind(3, run.kind).Bind(4, run.result)
                   .Bind(5, run.itemsSize).Bind(6, run.itemsHash).Run();
    const long long runId = sqlite3_last_insert_rowid(db_);
    // Every body once, and the rows in the key's order, so the b-tree is written from left to right.
    const std::vector<std::string> bodies =
        run.registers ? RegisterBodies(*run.registers) : std::vector<std::string>();
    std::vector<long long> bodyIds(bodies.size(), -1);
    struct Row {
      std::string code;
      long long scale;
      const std::string* stamps;
      std::size_t body;
      bool operator<(const Row& o) const { return code != o.code ? code < o.code : scale < o.scale; }
    };
    std::vector<Row> rows;
    std::vector<std::string> stamps(run.scales.size());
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
      stamps[i] = ScaleStamps(s.masterAddress, s.group);
      for (int at : s.sent) {
        ok = at >= 0 && static_cast<std::size_t>(at) < bodies.size();
        if (!ok) break;
        const std::size_t k = static_cast<std::size_t>(at);
        rows.push_back(Row{RegisterCode(WithStamps(bodies[k], stamps[i])), scale, &stamps[i], k});
      }
    }
    std::stable_sort(rows.begin(), rows.end());
    for (std::size_t r = 0; ok && r < rows.size(); ++r) {
      const Row& row = rows[r];
      long long& id = bodyIds[row.body];
      if (id < 0) {
        const auto known = idByBody_.find(bodies[row.body]);
        if (known != idByBody_.end()) {
          id = known->second;
        } else {
          ok = insertBody.BindBlob(1, bodies[row.body]).Run();
          id = sqlite3_last_insert_rowid(db_);
          idByBody_.emplace(bodies[row.body], id);
          bodyIds_.insert(id);
        }
      }
      // Of a code sent twice the later row wins, as on the scale.
      ok = ok && upsertHold.Bind(1, row.scale).Bind(2, row.code).Bind(3, *row.stamps).Bind(4, id)
                     .Bind(5, runId).Run();
    }
    // Registers no scale holds any more are dropped now and then: when there are more than
    // twice as many as a run sends, and some.
    Statement count(db_, "SELECT count(*) FROM registers");
    ok = ok && count.Ok() && count.Step() == SQLITE_ROW;
    const std::size_t sent = run.registers ? run.registers->size() : 0;
    if (ok && static_cast<std::size_t>(count.Int(0)) > 2 * sent + 1000) {
      ok = Exec("DELETE FROM registers WHERE id NOT IN (SELECT register FROM holds)", error);
      ForgetBodies();
    }
  }
  if (ok && Exec("COMMIT", error)) {
    holdsByScale_.clear();  // read again when asked
    holdsLoaded_ = false;
    return true;
  }
  ForgetBodies();  // what it learnt of this run's registers is gone with the transaction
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
              "SELECT s.address, s.port, s.master_address, s.grp, h.code, b.body, h.run,"
              " r.started, h.stamps FROM holds h JOIN scales s ON s.id = h.scale"
              " JOIN registers b ON b.id = h.register LEFT JOIN runs r ON r.id = h.run"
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
    a.registerData = WithStamps(q.Text(5), q.Text(8));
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
