// The file of settings: what is taken from it, what is wrong with it, and how it is changed.
#include "server/program/configuration.h"

#include <gmock/gmock.h>

#include "server/program/program_case.h"

namespace vantry::server {
namespace {

using test::Outcome;
using test::ProgramTest;
using testing::HasSubstr;

TEST(Configuration, IsChangedAndKeepsWhatItHas) {
  struct Case {
    const char* text;
    Setting change;
    const char* expected;
  };
  const Case cases[] = {
      {"", {"database", {"a b.sqlite"}}, "database = \"a b.sqlite\"\n"},
      {"# mine\ndatabase = a\n\n[serve]\nport = 1\n",
       {"database", {"b"}},
       "# mine\ndatabase = \"b\"\n\n[serve]\nport = 1\n"},
      {"[serve]\nport = 1\n", {"database", {"b"}}, "database = \"b\"\n[serve]\nport = 1\n"},
      {"database = a\n", {"serve.port", {"2"}}, "database = a\n\n[serve]\nport = 2\n"},
      {"[serve]\nport = 1\n\n[init]\ntime-zone = UTC\n",
       {"serve.log", {"debug"}},
       "[serve]\nport = 1\nlog = \"debug\"\n\n[init]\ntime-zone = UTC\n"},
      {"[init]\nport = 7\n[serve]\n# port = 3\nport = 1\nport = 2\nlog = info\n",
       {"serve.port", {"5"}},
       "[init]\nport = 7\n[serve]\n# port = 3\nport = 5\nlog = info\n"},
      {"[serve]\ntrusted-proxy = [\"a\",\n  \"b\"]\nlog = info\n",
       {"serve.trusted-proxy", {}},
       "[serve]\nlog = info\n"},
      {"[serve]\nlog = info", {"serve.behind-proxy", {"true"}}, "[serve]\nlog = info\nbehind-proxy = true\n"},
      {"", {"database", {"a\"b"}}, "database = 'a\"b'\n"},
      {"", {"desk", {"A", "B"}}, "desk = [\"A\", \"B\"]\n"},
  };
  for (const Case& each : cases) EXPECT_EQ(withSettings(each.text, {each.change}), each.expected);
  EXPECT_THROW((void)withSettings("", {{"database", {"a\"'b"}}}), std::runtime_error);
}

class ConfigurationTest : public ProgramTest {
 protected:
  Outcome runWith(const std::string& settings, const std::string& command) {
    std::ofstream(file) << settings;
    return runBare("--config " + file + " " + command);
  }
  std::string file = folder.file("server.conf");
};

TEST_F(ConfigurationTest, WhatAFileSaysWasWrittenComesBack) {
  const std::vector<Setting> written{{"database", {"postgresql://desk:a#b;c@host/my, db?x=[1]"}},
                                     {"serve.trusted-proxy", {"::1", "10.0.0.0/8"}},
                                     {"serve.address", {"::"}}};
  std::ofstream(file) << withSettings("# a comment\n", written);
  const std::vector<Setting> read = readSettings(file);
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t each = 0; each < read.size(); ++each) {
    const auto same =
        std::ranges::find_if(written, [&](const Setting& s) { return s.name == read[each].name; });
    ASSERT_NE(same, written.end()) << read[each].name;
    EXPECT_EQ(read[each].values, same->values);
  }
}

TEST_F(ConfigurationTest, FaultsAreToldWithFileAndEntry) {
  struct Case {
    const char* settings;
    const char* told;
  };
  const Case cases[] = {
      {"datbase = a", "there is no setting \"datbase\"."},
      {"port = 1", "there is no setting \"port\"; it belongs below [serve]."},
      {"[serve]\nprot = 1", "there is no setting \"serve.prot\"."},
      {"[sevre]\nport = 1", "there is no setting \"sevre.port\"."},
      {"config = other.conf", "there is no setting \"config\"."},
      {"help = true", "there is no setting \"help\"."},
      {"[serve]\nport = many", "\"serve.port\" cannot be \"many\"."},
      {"[serve]\nthreads = 0", "\"serve.threads\" cannot be \"0\": Value 0 not in range 1 to 256."},
      {"[serve]\nbehind-proxy = perhaps", "\"serve.behind-proxy\" cannot be \"perhaps\"."},
      {"database = my library.sqlite",
       "\"database\" cannot be \"my, library.sqlite\": it takes one value. One with blanks or commas needs "
       "quotation marks."},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(runWith(each.settings, "library list").endedWith(1),
              "vantry-server: " + file + ": " + each.told + "\n");
  }
  std::filesystem::remove(file);
  EXPECT_THAT(runBare("--config " + file + " library list").text, HasSubstr(file + ": the file is missing"));
}

TEST_F(ConfigurationTest, TheCommandLineCountsBeforeTheEnvironmentAndThatBeforeTheFile) {
  const std::string settings = "database = \"postgresql://desk:secret@host/of-file\"\n[serve]\nport = 9000\n";
  const std::string fromFile = "\t" + file + "\n";
  const Outcome plain = runWith(settings, "config");
  EXPECT_THAT(plain.text, HasSubstr("config\t" + file + "\tthe command line\n"));
  EXPECT_THAT(plain.text, HasSubstr("database\thost/of-file" + fromFile)) << "without the password";
  EXPECT_THAT(plain.text, HasSubstr("serve.port\t9000" + fromFile));
  EXPECT_THAT(plain.text, HasSubstr("serve.address\t127.0.0.1\tdefault\n"));
  EXPECT_THAT(plain.text, HasSubstr("serve.behind-proxy\tfalse\tdefault\n"));
  setenv("VANTRY_DATABASE", "of-variable", 1);
  EXPECT_THAT(runWith(settings, "config").text,
              HasSubstr("database\tof-variable\tthe variable VANTRY_DATABASE\n"));
  EXPECT_THAT(runWith(settings, "--database of-line config").text,
              HasSubstr("database\tof-line\tthe command line\n"));
  unsetenv("VANTRY_DATABASE");
}

}  // namespace
}  // namespace vantry::server
