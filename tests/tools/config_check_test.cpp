// `brontelix check` of the scale configuration: a table of files, each with the problems it must
// give, read through stand-ins for the profile calls that read integers as they do.
#include "tools/config_check.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "tests/files/wide_show.h"

namespace {

// Built on WideChar itself, so the strings match the buffers of the profile calls whatever
// character type that is.
typedef std::basic_string<WideChar> Text;

// An initialisation file as "section/key" = value; integers are read as the profile call reads
// them: a leading number, 0 when there is none.
class IniFile {
 public:
  // A key given twice keeps its last value. Lookups compare the names exactly, upper and lower
  // case included, so a table row has to spell them as the check asks for them.
  IniFile(std::initializer_list<std::pair<const char*, const char*>> lines) {
    for (const auto& l : lines) values_[l.first] = Wide(l.second);
  }
  void Set(const std::string& key, const std::string& value) { values_[key] = Wide(value); }
  // The source carries a bare pointer to this object as its context, so the IniFile has to outlive
  // it and stay where it is. texts() hands out the same pointer, and both therefore read the same
  // values.
  ProfileSource profile() { return ProfileSource{this, ReadInt, ReadText}; }
  ConfigTexts texts() { return ConfigTexts{this, ReadRaw}; }

 private:
  // Widens character by character without decoding, which is enough for the ASCII values used
  // here.
  static Text Wide(const std::string& s) { return Text(s.begin(), s.end()); }
  // Returns null for an absent key, which keeps it apart from a key with an empty value. The
  // section and the key are joined with "/" just as the table writes them.
  const Text* Find(const WideChar* section, const WideChar* key) const {
    const auto found = values_.find(Show(section) + "/" + Show(key));
    return found == values_.end() ? nullptr : &found->second;
  }
  // The fallback is for an absent key alone. A value that is present goes through atoi, so "two"
  // gives 0, "30o1" gives 30 and "1 ; one scale" gives 1.
  static int ReadInt(void* context, const WideChar* section, const WideChar* key, int fallback) {
    const Text* value = static_cast<IniFile*>(context)->Find(section, key);
    if (!value) return fallback;
    return std::atoi(Show(*value).c_str());
  }
  // Copies at most size - 1 characters and ends them with a zero, so size has to be at least 1. An
  // absent key leaves an empty string in the buffer, as an empty value does; the return value
  // alone tells the two apart.
  static bool ReadRaw(void* context, const WideChar* section, const WideChar* key, WideChar* buffer,
                      int size) {
    const Text* value = static_cast<IniFile*>(context)->Find(section, key);
    const Text text = value ? value->substr(0, static_cast<std::size_t>(size - 1)) : Text();
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return value != nullptr;
  }
  // The same read without the result, to fit the signature ProfileSource takes: here an absent key
  // and an empty value look alike.
  static void ReadText(void* context, const WideChar* section, const WideChar* key,
                       WideChar* buffer, int size) {
    ReadRaw(context, section, key, buffer, size);
  }

  std::map<std::string, Text> values_;
};

struct ConfigCase {
  const char* what;
  IniFile file;
  // The count that CheckConfig hands back, which can differ from the number of sections present:
  // "a missing section" configures 2 and has one.
  int scales;
  std::vector<std::string> problems;  // each a part of one problem line, in order
};

TEST(ConfigCheck, FilesAndTheirProblems) {
  // The good file sits on the limits: 99 and 0 for the stamps with a range of 0-99, and 65535 for
  // a port. Its two scales share an address but not a port, so the warning of the last case must
  // not appear. The array is not const because profile() and texts() are not const members.
  ConfigCase cases[] = {
      {"a good file", {{"config/scales", "2"}, {"config/showWindow", "1"},
                       {"scale01/IpAddress", "192.168.1.20"}, {"scale01/MasterAddress", "99"},
                       {"scale01/Group", "0"}, {"scale01/RxPort", "65535"},
                       {"scale02/IpAddress", "192.168.1.20"}, {"scale02/RxPort", "3001"}}, 2, {}},
      {"no scales key", {{"scale01/IpAddress", "10.0.0.1"}}, 0,
       {"brontelixScales.ini:[config] scales: error: missing: no scale is read"}},
      {"scales not a number", {{"config/scales", "two"}}, 0, {"[config] scales: error: 'two' is not a number"}},
      {"scales 0", {{"config/scales", "0"}}, 0, {"[config] scales: error: configures no scales"}},
      {"a missing section", {{"config/scales", "2"}, {"scale01/IpAddress", "10.0.0.1"}}, 2,
       {"brontelixScales.ini:[scale02]: error: the section is missing"}},
      {"addresses", {{"config/scales", "4"}, {"scale01/IpAddress", "10.0.0"}, {"scale02/IpAddress", "10.0.0.256"},
                     {"scale03/IpAddress", "scale.local"}, {"scale04/Model", "Deli"}}, 4,
       {"[scale01] IpAddress: error: '10.0.0' is not a dotted IPv4 address",
        "[scale02] IpAddress: error: '10.0.0.256' is not", "[scale03] IpAddress: error: 'scale.local' is not",
        "[scale04] IpAddress: error: missing: the scale cannot be reached"}},
      {"stamps outside 0-99", {{"config/scales", "1"}, {"scale01/IpAddress", "10.0.0.1"},
                                {"scale01/MasterAddress", "250"}, {"scale01/Group", "-1"}}, 1,
       {"[scale01] MasterAddress: error: 250 is outside 0-99", "[scale01] Group: error: -1 is outside 0-99"}},
      {"ports", {{"config/scales", "3"}, {"scale01/IpAddress", "10.0.0.1"}, {"scale01/RxPort", "0"},
                 {"scale02/IpAddress", "10.0.0.2"}, {"scale02/RxPort", "70000"},
                 {"scale03/IpAddress", "10.0.0.3"}, {"scale03/TxPort", "30o1"}}, 3,
       {"[scale01] RxPort: error: 0 is outside 1-65535", "[scale02] RxPort: error: 70000 is outside 1-65535",
        "[scale03] TxPort: error: '30o1' is not a number (read as 30)"}},
      {"inline comments", {{"config/scales", "1 ; one scale"}, {"scale01/IpAddress", "10.0.0.1"},
                           {"scale01/MasterAddress", "1 ; 0-99"}, {"scale01/Model", "Deli ; shown"}}, 1,
       {"[config] scales: warning: the value '1 ; one scale' holds ';': the text after it is part of the value",
        "[scale01] MasterAddress: warning: the value '1 ; 0-99' holds ';'",
        "[scale01] Model: warning: the value 'Deli ; shown' holds ';'"}},
      {"a comment after the address", {{"config/scales", "1"}, {"scale01/IpAddress", "10.0.0.1 ; deli"}}, 1,
       {"[scale01] IpAddress: warning: the value '10.0.0.1 ; deli' holds ';'",
        "[scale01] IpAddress: error: '10.0.0.1 ; deli' is not a dotted IPv4 address"}},
      {"window keys that are words", {{"config/scales", "1"}, {"config/showWindow", "yes"},
                                       {"config/closeTime", "3s"}, {"scale01/IpAddress", "10.0.0.1"}}, 1,
       {"[config] showWindow: error: 'yes' is not a number (read as 0)",
        "[config] closeTime: error: '3s' is not a number (read as 3)"}},
      {"addresses no scale can have", {{"config/scales", "5"}, {"scale01/IpAddress", "0.0.0.0"},
                                       {"scale02/IpAddress", "255.255.255.255"}, {"scale03/IpAddress", "239.1.2.3"},
                                       {"scale04/IpAddress", "127.0.41.010"}, {"scale05/IpAddress", "10.0.0.10"}}, 5,
       {"[scale01] IpAddress: error: '0.0.0.0' is no address a scale can have",
        "[scale02] IpAddress: error: '255.255.255.255' is the broadcast address",
        "[scale03] IpAddress: error: '239.1.2.3' is a multicast address",
        "[scale04] IpAddress: error: '127.0.41.010' has a number with a leading zero: some address readers take"
        " it as octal (010 as 8), others as decimal (010 as 10)"}},
      {"the same scale twice", {{"config/scales", "2"}, {"scale01/IpAddress", "10.0.0.1"},
                                 {"scale02/IpAddress", "10.0.0.1"}}, 2,
       {"[scale02] IpAddress: warning: the same address and port as [scale01]"}},
  };
  for (ConfigCase& c : cases) {
    Problems problems;
    // Starts at a value no case expects, so a check that left the count unset would fail even
    // where 0 is wanted.
    int scales = -1;
    CheckConfig(c.file.profile(), c.file.texts(), &problems, &scales);
    // The lines found go into the trace, so a wrong number of problems shows which ones were
    // given.
    std::string all;
    for (const Problem& p : problems.All()) all += "\n  " + ProblemLine(p);
    SCOPED_TRACE(c.what + all);
    EXPECT_EQ(scales, c.scales);
    // The loop below indexes the problems by the expected position, so the sizes have to agree
    // first. A failure here ends the whole test, and the cases after it do not run.
    ASSERT_EQ(problems.All().size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i)
      EXPECT_NE(ProblemLine(problems.All()[i]).find(c.problems[i]), std::string::npos)
          << "wanted: " << c.problems[i];
  }
}

// The two counts lie on either side of the limit: 54 addresses take 54 * 15 = 810 characters,
// while a 55th would bring them to 825. With 56 scales, 56 - 54 = 2 cannot be named.
TEST(ConfigCheck, MoreFailedAddressesThanTheResultTextCanName) {
  // "10.100.100.1nn;" takes 15 characters: 54 of them fit into the 819 of the result text.
  for (int scales : {54, 56}) {
    SCOPED_TRACE(std::to_string(scales) + " scales");
    // With no default constructor, the empty braces call the one that takes a list, and the file
    // starts without keys.
    IniFile file{};
    file.Set("config/scales", std::to_string(scales));
    // Section names have two digits, so numbers below 10 get a zero: scale01, scale10. Adding 100
    // gives the last number of the address three digits, 101 to 156, which keeps the addresses
    // equally long. They also differ from one another, so no warning about a repeated scale adds
    // to the count.
    for (int n = 1; n <= scales; ++n)
      file.Set("scale" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "/IpAddress",
               "10.100.100." + std::to_string(100 + n));
    Problems problems;
    int counted = 0;
    CheckConfig(file.profile(), file.texts(), &problems, &counted);
    if (scales == 54) {
      // A text that just fits must give no warning at all.
      EXPECT_EQ(problems.All().size(), 0u);
    } else {
      ASSERT_EQ(problems.All().size(), 1u);
      // Compared as a whole line, unlike the table above, because the number at its end is what
      // this test is about.
      EXPECT_EQ(ProblemLine(problems.All()[0]),
                "brontelixScales.ini:[config] scales: warning: if every scale failed, the result"
                " text (at most 819 characters) could not name the last 2 of them");
    }
  }
}

}  // namespace
