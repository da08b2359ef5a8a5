// The ledger's portable parts: what a scale still needs, the batches, the combined result text,
// the database (recorded in one transaction, refused when it is not ours) and the printed lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>
#include "encoding/register_layouts.h"
#include "tools/ledger_changes.h"
#include "tools/ledger_print.h"
#include "tools/ledger_store.h"
#include "tools/sha256.h"

namespace {

// Fields not set here stay zero through the value initialisation, which is why the expected lines
// further down show digitA 0, number4 0000 and digitB 0. The const_casts are there because the
// item's text pointers are not const; the texts are literals, so nothing may write through them.
_Register Ag(int code, double price) {
  _Item item{};
  item.code = code;
  item.section = 1;
  item.price = price;
  item.name = const_cast<WideChar*>(BX_W("Pan"));
  item.date = const_cast<WideChar*>(BX_W("01/02/2025"));
  return MakeRegisterAG(item);
}

// Leaves section at zero and uses a name outside ASCII, so this register differs from an Ag one in
// more than its layout.
_Register L2(int code, double price) {
  _Item item{};
  item.code = code;
  item.price = price;
  item.name = const_cast<WideChar*>(BX_W("\x82F9\x679C"));
  item.date = const_cast<WideChar*>(BX_W("01/02/2025"));
  return MakeRegisterL2(item);
}

// The ledger's numbers of bodies, as a test keeps them.
struct Bodies {
  // Maps a body to its number. Numbers start at 0 and grow by one with each new body, so -1 is
  // free to mean a body not known.
  std::map<std::string, long long> ids;
  // The size is taken before the insertion, so the first body gets 0 and the second 1. For a body
  // already in the map emplace changes nothing and the old number comes back.
  long long Id(const std::string& body) {
    return ids.emplace(body, static_cast<long long>(ids.size())).first->second;
  }
  // With knownOnly, a body not yet numbered gives -1 and is not added, so asking about a changed
  // register cannot make it look known afterwards. Without it, new bodies are numbered on the way.
  // The result runs parallel to `bodies`.
  std::vector<long long> Ids(const std::vector<std::string>& bodies, bool knownOnly) {
    std::vector<long long> out;
    for (const std::string& b : bodies) out.push_back(knownOnly && !ids.count(b) ? -1 : Id(b));
    return out;
  }
};

// Packs a text that the test expects to fit; a text that PackText refuses fails the running test
// here but does not stop it.
std::uint64_t Packed(const std::string& text) {
  std::uint64_t packed = 0;
  EXPECT_TRUE(PackText(text.data(), text.size(), &packed));
  return packed;
}

// Reads the bytes from the highest down and skips zero ones, so the unused bytes of a text shorter
// than eight characters add nothing to the result.
std::string Unpacked(std::uint64_t packed) {
  std::string text;
  for (int shift = 56; shift >= 0; shift -= 8)
    if (const char c = static_cast<char>(packed >> shift & 0xFF)) text += c;
  return text;
}

// What a scale holds after a full send of `registers` with these stamps.
HeldRegisters HeldAfterFullSend(const std::vector<_Register>& registers, int master, int group, Bodies* bodies) {
  // Keyed by the code the scale files under, so of two registers with the same code the later one
  // replaces the earlier, just as the cases with a code sent twice expect.
  std::map<std::string, HeldEntry> byCode;
  for (const _Register& r : registers) {
    // The code must be read after stamping, because in the AG layout the group stamp changes the
    // code's first place.
    const std::string stamped = StampedRegister(r, master, group);
    byCode[RegisterCode(stamped)] =
        HeldEntry{Packed(RegisterCode(stamped)), Packed(RegisterStamps(stamped)), bodies->Id(RegisterBody(stamped))};
  }
  HeldRegisters held;
  // Walking the map yields the entries in ascending order of code, whatever the order of the
  // registers.
  for (const auto& e : byCode) held.push_back(e.second);
  return held;
}

// Returns a pointer into `held`, good until that vector changes or goes away, or null when no
// entry has the code. The code is the stamped one, such as 201001 for article 1001 in group 2.
const HeldEntry* Find(const HeldRegisters& held, const std::string& code) {
  for (const HeldEntry& e : held)
    if (e.code == Packed(code)) return &e;
  return nullptr;
}

TEST(LedgerSha256, KnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Each input is hashed in one call and again in pieces of 7 bytes. Since 7 does not divide the
  // 64-byte block of SHA-256, pieces straddle block borders, and the buffering between calls is
  // tested too. A million bytes make 142857 pieces and a last one of a single byte. For the empty
  // input the second loop makes no call at all, so a digest without any data is covered as well.
  for (const auto& c : cases) {
    Sha256 whole;
    whole.Add(c.input.data(), c.input.size());
    EXPECT_EQ(whole.HexDigest(), c.digest) << c.input.size() << " bytes";
    Sha256 pieces;  // the same in uneven pieces
    for (std::size_t at = 0; at < c.input.size(); at += 7)
      pieces.Add(c.input.data() + at, std::min<std::size_t>(7, c.input.size() - at));
    EXPECT_EQ(pieces.HexDigest(), c.digest);
  }
}

TEST(LedgerChanges, TheCodeIsTheScalesView) {
  // AG: the group stamp covers the code's first place, so the scale files 123456 of group 7 as 723456.
  EXPECT_EQ(RegisterCode(StampedRegister(Ag(123456, 1), 1, 7)), "723456");
  // The code is padded to 001001 and the group to 07. The group's second digit lies on the code's
  // first place, so the 7 replaces the leading 0 and gives 701001; in L2, on the next line, the
  // code keeps its 0.
  EXPECT_EQ(RegisterCode(StampedRegister(Ag(1001, 1), 1, 7)), "701001");
  EXPECT_EQ(RegisterCode(StampedRegister(L2(1001, 1), 1, 7)), "001001");
  // Two-digit stamps show where each one lands: the master address in the first two places, then
  // the layout's letters, then the group. The fields left at zero must still fill the register's
  // 130 characters without a NUL.
  const std::string stamped = StampedRegister(Ag(1001, 1), 12, 34);
  EXPECT_EQ(stamped.size(), 130u);
  EXPECT_EQ(stamped.substr(0, 6), "12AG34");
  EXPECT_EQ(stamped.find('\0'), std::string::npos);
}

// A register splits into a body, equal for every master address and group, and four characters of
// stamps. The ledger can therefore keep one body for many scales and rebuild what each of them
// received.
TEST(LedgerChanges, TheBodyIsTheSameForEveryScaleAndTheStampsPutItBack) {
  const std::string a = StampedRegister(Ag(1001, 1.10), 12, 34);
  const std::string b = StampedRegister(Ag(1001, 1.10), 5, 6);
  EXPECT_EQ(RegisterBody(a), RegisterBody(b));
  EXPECT_EQ(RegisterStamps(a), "1234");
  EXPECT_EQ(ScaleStamps(12, 34), "1234");
  EXPECT_EQ(ScaleStamps(5, 6), "0506");
  // Takes the body from one scale's register and the stamps from the other's. The result must
  // equal the second register exactly, so the split loses nothing, not even the code's place under
  // the group stamp.
  EXPECT_EQ(WithStamps(RegisterBody(a), RegisterStamps(b)), b);
}

TEST(LedgerChanges, WhatAScaleNeeds) {
  const std::vector<_Register> items = {Ag(1001, 1.10), Ag(1002, 2.20), Ag(1003, 3.30)};
  Bodies bodies;
  // The scale starts with master address 1 and group 0. With group 00 the stamp leaves the leading
  // zero of the codes, so article 1003 is filed as 001003, the code left out below.
  const HeldRegisters held = HeldAfterFullSend(items, 1, 0, &bodies);
  std::vector<_Register> changed = items;
  changed[1] = Ag(1002, 2.25);
  std::vector<_Register> added = items;
  added.push_back(Ag(1004, 4.40));
  HeldRegisters partly;
  // Everything but article 1003, to stand for a scale that took part of a send.
  for (const HeldEntry& e : held)
    if (e.code != Packed("001003")) partly.push_back(e);
  // The same code twice: the scale keeps the last, so only the last can be needed.
  const std::vector<_Register> twice = {Ag(1001, 1.10), Ag(1002, 9.99), Ag(1003, 3.30), Ag(1002, 2.20)};
  // The held price of 1002 is 2.20. The list above ends with that price, so nothing is needed
  // although its position 1 says 9.99; this one ends with 9.99, so position 3 is needed and
  // position 1 is not.
  const std::vector<_Register> twiceLastChanged = {Ag(1001, 1.10), Ag(1002, 2.20), Ag(1003, 3.30), Ag(1002, 9.99)};
  // `needed` holds positions in `registers`, not article codes. Another master address leaves the
  // codes alone but changes the stamps, while another group changes the codes too; either way all
  // three registers have to go out again.
  const struct {
    const char* what;
    std::vector<_Register> registers;
    int master, group;
    HeldRegisters held;
    std::vector<int> needed;
  } cases[] = {
      {"nothing held", items, 1, 0, {}, {0, 1, 2}},
      {"all held", items, 1, 0, held, {}},
      {"one price changed", changed, 1, 0, held, {1}},
      {"one article new", added, 1, 0, held, {3}},
      {"one article not held", items, 1, 0, partly, {2}},
      {"another master address", items, 2, 0, held, {0, 1, 2}},
      {"another group", items, 1, 1, held, {0, 1, 2}},
      {"a code twice, its last held", twice, 1, 0, held, {}},
      {"a code twice, its last changed", twiceLastChanged, 1, 0, held, {3}},
  };
  for (const auto& c : cases) {
    // The bodies are made without a scale's stamps; NeededRegisters gets the master address and
    // group separately, so one list of bodies serves many scales.
    const std::vector<std::string> b = RegisterBodies(c.registers);
    // Looking up known bodies only turns a changed register into -1, which matches no held entry
    // because held numbers start at 0. For the changed price the numbers are 0, -1, 2, so position
    // 1 is needed.
    EXPECT_EQ(NeededRegisters(b, bodies.Ids(b, true), c.master, c.group, c.held), c.needed) << c.what;
  }
  // The group of the AG layout is part of the code: group 1 files article 1001 as 101001.
  Bodies other;
  // A separate set of numbers, filled by this send alone, so that the ids compared below come from
  // the same numbering as the held entries.
  const HeldRegisters inGroup1 = HeldAfterFullSend(items, 1, 1, &other);
  ASSERT_NE(Find(inGroup1, "101001"), nullptr);
  const std::vector<std::string> b = RegisterBodies(items);
  EXPECT_EQ(NeededRegisters(b, other.Ids(b, true), 1, 1, inGroup1), std::vector<int>{});
  // The L2 layout's code lies elsewhere, clear of the stamps.
  Bodies l2Bodies;
  // The scale holds prices 1 and 2 under master address 3 and group 4. Below, the second price
  // becomes 2.5, so position 1 is needed; with group 5 the codes stay the same but the stamps
  // differ, so both are.
  const HeldRegisters l2Held = HeldAfterFullSend({L2(1001, 1), L2(1002, 2)}, 3, 4, &l2Bodies);
  const std::vector<std::string> l2 = RegisterBodies({L2(1001, 1), L2(1002, 2.5)});
  EXPECT_EQ(NeededRegisters(l2, l2Bodies.Ids(l2, true), 3, 4, l2Held), std::vector<int>{1});
  EXPECT_EQ(NeededRegisters(l2, l2Bodies.Ids(l2, true), 3, 5, l2Held), (std::vector<int>{0, 1}));
  // Packed texts order as the texts do, which the ledger's key order relies on.
  EXPECT_LT(Packed("001001"), Packed("001002"));
  // The two codes differ in their first character, which must therefore weigh more than all that
  // follow when the packed values are compared as numbers.
  EXPECT_LT(Packed("091001"), Packed("101001"));
  EXPECT_EQ(Unpacked(Packed("0506")), "0506");
  std::uint64_t unused;
  // A 64-bit value has room for eight characters, so nine must be refused rather than cut short,
  // which could make two codes equal.
  EXPECT_FALSE(PackText("123456789", 9, &unused));
}

// The position in `needs` is the scale's number. Scales 0, 2 and 4 need {1, 2} and form the first
// batch, 3 and 6 the second, 7 the third: batches come in the order in which their needs first
// appear. Scales 1 and 5 need nothing and belong to no batch.
TEST(LedgerChanges, ScalesWithTheSameNeedsShareABatch) {
  const std::vector<std::vector<int>> needs = {{1, 2}, {}, {1, 2}, {0, 1, 2}, {1, 2}, {}, {0, 1, 2}, {5}};
  const std::vector<SendGroup> groups = GroupByNeeds(needs);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].scales, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(groups[0].registers, (std::vector<int>{1, 2}));
  EXPECT_EQ(groups[1].scales, (std::vector<int>{3, 6}));
  EXPECT_EQ(groups[1].registers, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(groups[2].scales, (std::vector<int>{7}));
  EXPECT_TRUE(GroupByNeeds({{}, {}}).empty());
}

TEST(LedgerChanges, TheBatchesResultTextsAsOne) {
  std::string many;
  for (int i = 0; i < 40; ++i) many += (i ? ";" : "") + std::string("192.168.100.") + std::to_string(100 + i);
  // A batch that went well adds nothing to the combined text, and OK remains only when no batch
  // reports otherwise. An empty text is a report of its own, so it must not be taken for OK.
  const struct {
    std::vector<std::string> texts;
    std::string combined;
  } cases[] = {
      {{}, "OK"},
      {{"OK", "OK"}, "OK"},
      {{"10.0.0.1;10.0.0.2", "OK", "10.0.0.3"}, "10.0.0.1;10.0.0.2;10.0.0.3"},
      {{"OK", "No wirox.dll"}, "No wirox.dll"},
      {{""}, ""},                        // only a scale without an address failed
      {{"10.0.0.1", ""}, "10.0.0.1;"},  // as one batch would read
  };
  for (const auto& c : cases) EXPECT_EQ(CombinedResultText(c.texts), c.combined);
  // Two batches of 40 long addresses: whole addresses up to 819 characters, as one batch keeps them.
  const std::string joined = CombinedResultText({many, many});
  // Every address after the first costs 16 characters with its semicolon, so k addresses take 16k
  // - 1. 51 of them make 815, and a 52nd would make 831, past the limit. This is why the length
  // must leave 15 when divided by 16: a cut address or a trailing semicolon would give another
  // remainder.
  EXPECT_LE(joined.size(), 819u);
  EXPECT_GT(joined.size(), 800u);
  EXPECT_EQ(joined.compare(0, many.size(), many), 0);
  EXPECT_NE(joined.back(), ';');
  EXPECT_EQ(joined.size() % 16, 15u) << "every address whole";
}

// The register an entry stands for, found among the bodies of the registers a test sends.
std::string Held(Ledger& ledger, const HeldEntry& entry) {
  // Only a body's number is stored in an entry, so the way back is to build every register the
  // store tests may send and compare numbers. Two codes at four prices give eight candidates; a
  // test that sends another article or price has to add it here, or it gets the last line's text.
  std::vector<std::string> bodies;
  for (int code = 1001; code <= 1002; ++code)
    for (int cents : {110, 115, 220, 225}) bodies.push_back(RegisterBody(StampedRegister(Ag(code, cents / 100.0), 0, 0)));
  std::vector<long long> ids;
  std::string error;
  // The error comes back as the result, so that the caller's comparison with the expected register
  // fails and prints it.
  if (!ledger.BodyIds(bodies, &ids, &error)) return error;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (ids[i] == entry.body) return WithStamps(bodies[i], Unpacked(entry.stamps));
  return "no such body";
}

// Gives each test a directory of its own with the path of a ledger file that does not exist yet,
// so a test decides for itself whether it starts with no file, a foreign one or a ledger.
class LedgerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins the run's seed with the test's name, so tests of one run do not meet in the
    // same directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("bx-ledger-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended early may have left under the same name; an old ledger there
    // would spoil the tests that expect none.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / kLedgerFileName).string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Replaces the whole content. Binary mode keeps \r\n and other bytes as given, which the later
  // comparison with FileBytes depends on.
  void WriteFile(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  std::string FileBytes() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A run that sent `registers` to two scales, the second of which failed.
  LedgerRun Run(const std::vector<_Register>* registers, const std::string& address = "127.0.0.1") {
    LedgerRun run;
    run.started = "2026-01-02T03:04:05Z";
    run.ended = "2026-01-02T03:04:09Z";
    run.kind = "changes";
    run.result = "127.0.0.2";
    run.itemsSize = 123;
    run.itemsHash = "ab";
    // The run keeps a pointer, not a copy, so the caller's vector has to outlive every Record of
    // this run.
    run.registers = registers;
    LedgerScaleRun good;
    good.address = address;
    good.port = 3000;
    good.masterAddress = 1;
    good.group = 2;
    good.outcome = 1;
    good.accepted = good.total = static_cast<int>(registers->size());
    good.recorded = true;
    // `sent` lists positions in `registers`: here all of them, from 0 up.
    for (std::size_t i = 0; i < registers->size(); ++i) good.sent.push_back(static_cast<int>(i));
    // The copy keeps the port, the stamps and the list of sent registers. What sets the failed
    // scale apart is its address, its outcome, its count and above all `recorded`: its registers
    // must not show up as held.
    LedgerScaleRun failed = good;
    failed.address = "127.0.0.2";
    failed.outcome = 2;
    failed.accepted = 0;
    failed.recorded = false;
    run.scales = {good, failed};
    return run;
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(LedgerStore, RecordsWhatTheScalesTookAndTheRuns) {
  const std::vector<_Register> registers = {Ag(1001, 1.10), Ag(1002, 2.20)};
  {
    // The writing ledger lives in its own block, so it is gone before the file is opened again
    // read-only, and what is read below comes from the file.
    Ledger ledger;
    std::string error;
    // Opening for writing does not create a missing file, and the failed attempt must leave none
    // behind; kCreate is the mode that does.
    ASSERT_FALSE(ledger.Open(path_, Ledger::kWrite, &error)) << "no ledger yet";
    EXPECT_FALSE(std::filesystem::exists(path_));
    ASSERT_TRUE(ledger.Open(path_, Ledger::kCreate, &error)) << error;
    ASSERT_TRUE(ledger.Record(Run(&registers), &error)) << error;
    // The second run sends one article. What the scale holds is then a mix: 1001 from run 1 and
    // 1002 at its new price from run 2.
    const std::vector<_Register> changed = {Ag(1002, 2.25)};
    LedgerRun second = Run(&changed);
    second.kind = "full";
    second.result = "OK";
    second.scales[1].outcome = 1;
    second.scales[1].passedOver = 1;  // sent, one refused: not recorded
    ASSERT_TRUE(ledger.Record(second, &error)) << error;
  }
  Ledger ledger;
  std::string error;
  ASSERT_TRUE(ledger.Open(path_, Ledger::kReadOnly, &error)) << error;
  HeldRegisters held;
  ASSERT_TRUE(ledger.Held("127.0.0.1", 3000, &held, &error));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(Held(ledger, *Find(held, "201001")), StampedRegister(registers[0], 1, 2));
  EXPECT_EQ(Held(ledger, *Find(held, "201002")), StampedRegister(Ag(1002, 2.25), 1, 2));
  // The same vector is passed again while it still holds two entries, so the empty result also
  // shows that Held replaces its content.
  ASSERT_TRUE(ledger.Held("127.0.0.2", 3000, &held, &error));
  EXPECT_TRUE(held.empty());
  ASSERT_TRUE(ledger.Held("127.0.0.1", 3001, &held, &error));
  EXPECT_TRUE(held.empty()) << "another port is another scale";

  std::vector<HeldArticle> articles;
  ASSERT_TRUE(ledger.Holds("", "1002", &articles, &error));
  ASSERT_EQ(articles.size(), 0u) << "the AG code as the scale files it carries the group";
  // The scale can be given with its port, as here, or without it, as in the next query, where the
  // empty code asks for every article.
  ASSERT_TRUE(ledger.Holds("127.0.0.1:3000", "201002", &articles, &error));
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0].run, 2);
  ASSERT_TRUE(ledger.Holds("127.0.0.1", "", &articles, &error));
  EXPECT_EQ(articles.size(), 2u);
  // One heading per scale, then one line per article with the run that brought it. The price
  // appears as the register's hundredths and again as a decimal, 0000225 and 2.25. Both runs show
  // the same time because Run gives each the same start.
  EXPECT_EQ(HoldsLines(articles),
            (std::vector<std::string>{
                "127.0.0.1:3000  master 1  group 2  2 articles",
                "  AG  code 201001  section 001  price 0000110 (1.10)  name \"Pan\"  digitA 0  number4 "
                "0000  date 010225  digitB 0  run 1 (2026-01-02T03:04:05Z)",
                "  AG  code 201002  section 001  price 0000225 (2.25)  name \"Pan\"  digitA 0  number4 "
                "0000  date 010225  digitB 0  run 2 (2026-01-02T03:04:05Z)"}));

  // The view for people who query the file shows the registers as the scale received them.
  {
    // Queries the file through SQLite itself rather than through Ledger, so the names and columns
    // of the view are under test too. Renaming one breaks this block.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT address, port, code, register, run FROM held ORDER BY code",
                                 -1, &q, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(q) == SQLITE_ROW)
      rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + " " +
                     std::to_string(sqlite3_column_int(q, 1)) + " " +
                     reinterpret_cast<const char*>(sqlite3_column_text(q, 2)) + " " +
                     std::string(static_cast<const char*>(sqlite3_column_blob(q, 3)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(q, 3))) +
                     " " + std::to_string(sqlite3_column_int(q, 4)));
    // The statement must be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "127.0.0.1 3000 201001 " + StampedRegister(registers[0], 1, 2) + " 1",
                        "127.0.0.1 3000 201002 " + StampedRegister(Ag(1002, 2.25), 1, 2) + " 2"}));
  }

  std::vector<HistoryRun> runs;
  // A limit of 0 means all runs, oldest first; a limit of 1, further down, gives the latest run
  // and not the first.
  ASSERT_TRUE(ledger.History(0, &runs, &error));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].kind, "changes");
  ASSERT_TRUE(ledger.History(1, &runs, &error));
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<std::string> lines = HistoryLines(runs);
  // One line for the run and one for each of its two scales.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "run 2  full  2026-01-02T03:04:05Z - 2026-01-02T03:04:09Z  result \"OK\"  items 123 "
                      "bytes, sha256 ab");
  EXPECT_EQ(lines[1].substr(0, 17), "  127.0.0.1:3000 ");
  EXPECT_NE(lines[1].find("sent               1 / 1          passed over 0 "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("  recorded"), std::string::npos);
  EXPECT_NE(lines[2].find("passed over 1 "), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("not recorded"), std::string::npos);
}

TEST_F(LedgerStore, ARunIsRecordedWholeOrNotAtAll) {
  const std::vector<_Register> registers = {Ag(1001, 1.10), Ag(1002, 2.20)};
  Ledger ledger;
  std::string error;
  ASSERT_TRUE(ledger.Open(path_, Ledger::kCreate, &error)) << error;
  ASSERT_TRUE(ledger.Record(Run(&registers), &error)) << error;
  const std::vector<_Register> changed = {Ag(1001, 1.15), Ag(1002, 2.25)};
  LedgerRun broken = Run(&changed);
  broken.scales[0].sent = {0, 1, 7};  // no register 7: fails after the run itself was written
  EXPECT_FALSE(ledger.Record(broken, &error));
  HeldRegisters held;
  // The failed run had registers 0 and 1 in its list before the bad position 7, so new prices may
  // already have been written when it failed. The old prices 1.10 and 2.20 must be back, and the
  // history must show one run.
  ASSERT_TRUE(ledger.Held("127.0.0.1", 3000, &held, &error));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(Held(ledger, *Find(held, "201001")), StampedRegister(registers[0], 1, 2));
  EXPECT_EQ(Held(ledger, *Find(held, "201002")), StampedRegister(registers[1], 1, 2));
  std::vector<HistoryRun> runs;
  ASSERT_TRUE(ledger.History(0, &runs, &error));
  EXPECT_EQ(runs.size(), 1u);
  // And the ledger still takes the next run.
  EXPECT_TRUE(ledger.Record(Run(&changed), &error)) << error;
}

TEST_F(LedgerStore, ValuesNeverBecomeSql) {
  const std::vector<_Register> registers = {Ag(1001, 1.10)};
  // Pasted into a statement, this text would close the value and drop the table. Bound as a value
  // it is just an odd address, so the same text must find the one article recorded under it.
  const std::string address = "1.2.3.4'); DROP TABLE holds; --";
  Ledger ledger;
  std::string error;
  ASSERT_TRUE(ledger.Open(path_, Ledger::kCreate, &error)) << error;
  ASSERT_TRUE(ledger.Record(Run(&registers, address), &error)) << error;
  HeldRegisters held;
  ASSERT_TRUE(ledger.Held(address, 3000, &held, &error)) << error;
  EXPECT_EQ(held.size(), 1u);
  std::vector<HeldArticle> articles;
  // Pasted into a condition, this would match every row; as a plain address it matches none.
  ASSERT_TRUE(ledger.Holds("x' OR '1'='1", "", &articles, &error)) << error;
  EXPECT_TRUE(articles.empty());
}

TEST_F(LedgerStore, RefusesWhatIsNotOurLedger) {
  // The second content starts with the 16 bytes that open every SQLite file. The length is given
  // because the last of them is a NUL, at which the string would otherwise end.
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"text", "code,section,price\r\n1001,1,1.00\r\n"},
      {"a database header and then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
  };
  for (const auto& c : damaged) {
    WriteFile(c.bytes);
    // Even the mode that creates ledgers must refuse such a file and not write over it, since it
    // may be someone's data. The bytes are compared after all three attempts.
    for (Ledger::Mode mode : {Ledger::kReadOnly, Ledger::kWrite, Ledger::kCreate}) {
      Ledger ledger;
      std::string error;
      EXPECT_FALSE(ledger.Open(path_, mode, &error)) << c.what;
      EXPECT_NE(error.find(kLedgerFileName), std::string::npos) << error;
    }
    EXPECT_EQ(FileBytes(), c.bytes) << c.what << ": left as it was";
  }

  // Another program's database, and one of ours whose schema mark is gone.
  std::filesystem::remove(path_);
  {
    // A valid SQLite database with a table of its own: the refusal has to come from what it
    // contains, not from its format.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prices(code INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  Ledger other;
  std::string error;
  EXPECT_FALSE(other.Open(path_, Ledger::kCreate, &error));
  EXPECT_NE(error.find("not a ledger"), std::string::npos) << error;

  std::filesystem::remove(path_);
  {
    Ledger ours;
    ASSERT_TRUE(ours.Open(path_, Ledger::kCreate, &error)) << error;
  }
  {
    // Takes away the schema mark and leaves the rest of the ledger. The message must then say
    // damaged, so that the user can tell this from a database that belongs to another program.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "DROP TABLE ledger_schema", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  Ledger marked;
  EXPECT_FALSE(marked.Open(path_, Ledger::kWrite, &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;

  // An empty file (a first run killed before anything was written) becomes a ledger.
  WriteFile("");
  // Unlike a missing file, an empty one is accepted in kWrite mode, not just in kCreate.
  Ledger empty;
  EXPECT_TRUE(empty.Open(path_, Ledger::kWrite, &error)) << error;
}

}  // namespace
