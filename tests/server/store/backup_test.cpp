// Copies of a database, and databases made from them.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/store/backup.h"
#include "server/store/query.h"
#include "server/store/server_tools.h"
#include "server/store/whole_file.h"
#include "support/server_case.h"
#include "support/server_files.h"

namespace vantry::server {
namespace {

using test::contentOf;
using test::TempFolder;
using test::told;

class Backups : public StoreOnEach {
 protected:
  void prepare() override { test::makeSmallLibrary(store->url()); }

  void lose() {
    if (GetParam() == "sqlite") {
      for (const char* each : {"", "-wal", "-shm"}) std::filesystem::remove(store->url() + each);
      return;
    }
    Database database(store->url());
    const std::string schema = valueOf(database, "select current_schema()");
    database.plain([&](Connection& db) { db.run("drop schema " + schema + " cascade"); });
  }

  [[nodiscard]] std::string patrons() const {
    std::string names;
    Database(store->url()).read([&](Connection& db) {
      std::string name;
      Query query(db, "select last_name from patrons order by id");
      query.into(name);
      while (query.next()) names += name + ",";
    });
    return names;
  }

  TempFolder folder;
};
INSTANTIATE_TEST_SUITE_P(Databases, Backups, eachDatabase, databaseName);

TEST_P(Backups, BringBackWhatWasLostAndNothingElse) {
  const std::string copy = folder.file("copy");
  std::ofstream(copy + ".part") << "an earlier run ended here";
  backUp(store->url(), copy);
  EXPECT_FALSE(std::filesystem::exists(copy + ".part"));
  EXPECT_EQ(told([&] { backUp(store->url(), copy); }), "The file " + copy + " exists already.");
  EXPECT_THAT(told([&] { restore(store->url(), copy); }), testing::HasSubstr("already"));
  Database(store->url()).write([](Connection& db) { db.run("update patrons set last_name = 'Later'"); });
  lose();
  restore(store->url(), copy);
  EXPECT_EQ(patrons(), "Holm,Quiet,");
}

TEST_P(Backups, HalfACopyIsRefusedAndLeavesNothing) {
  const std::string copy = folder.file("copy");
  backUp(store->url(), copy);
  for (const std::size_t kept : {std::size_t{0}, contentOf(copy).size() / 2}) {
    const std::string half = folder.file("half" + std::to_string(kept));
    std::ofstream(half, std::ios::binary) << contentOf(copy).substr(0, kept);
    lose();
    EXPECT_NE(told([&] { restore(store->url(), half); }), "nothing") << kept;
    EXPECT_FALSE(GetParam() == "sqlite" && std::filesystem::exists(store->url()));
    restore(store->url(), copy);  // nothing of the half one is in its way
    EXPECT_EQ(patrons(), "Holm,Quiet,");
  }
}

TEST(RestoredFile, IsNotMadeBesideTheLogOfAnEarlierOne) {
  const TempFolder folder;
  const std::string file = folder.file("library.sqlite");
  test::makeSmallLibrary(file);
  backUp(file, folder.file("copy"));
  for (const char* beside : {"", "-wal", "-shm"}) std::filesystem::remove(file + beside);
  for (const char* beside : {"-wal", "-shm", "-journal"}) {
    std::ofstream(file + beside) << "what was not moved away";
    EXPECT_EQ(told([&] { restore(file, folder.file("copy")); }),
              "The file " + file + beside +
                  " is left from an earlier database. Move it to where that database is now.");
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove(file + beside);
  }
  EXPECT_EQ(told([&] { restore(file, folder.file("copy")); }), "nothing");
}

/// Somebody copies a backup by hand to where the library was, whose log is still there.
TEST(CopiedFile, IsNotOpenedBesideTheLogOfAnEarlierOne) {
  const TempFolder folder;
  const std::string file = folder.file("library.sqlite");
  const std::string log = file + "-wal";
  test::makeSmallLibrary(folder.file("earlier"));
  backUp(folder.file("earlier"), file);
  std::ofstream(log) << "what the earlier one was about to write";
  const auto open = [&] { Database(file).read([](Connection& db) { db.run("select 1"); }); };
  EXPECT_THAT(told(open), testing::HasSubstr("Move " + log + " away first."));
  EXPECT_EQ(contentOf(log), "what the earlier one was about to write");
  std::filesystem::remove(log);
  EXPECT_EQ(told(open), "nothing");
  std::ofstream(log) << "its own";
  EXPECT_EQ(told(open), "nothing") << "it is a library like others now";
}

TEST(WholeFile, HasItsNameOnlyOnceItIsWhole) {
  const TempFolder folder;
  const std::string file = folder.file("copy");
  EXPECT_EQ(told([&] {
              writeWhole(file, [&](const std::string& part) {
                std::ofstream(part) << "half";
                EXPECT_FALSE(std::filesystem::exists(file));
                throw std::runtime_error("no room");
              });
            }),
            "no room");
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(file).parent_path()));
}

TEST(ServerTools, GetThePasswordWhereNobodyElseReadsIt) {
  const TempFolder folder;
  const std::string tool = folder.file("tool");
  std::ofstream(tool) << "#!/bin/sh\necho \"$@ $PGUSER $PGPASSWORD $PGHOST $PGPORT $PGDATABASE\" > \"$1\"\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  const std::string seen = folder.file("seen");
  runServerTool("postgresql://desk:secret@db.example:5433/library?connect_timeout=3", {tool, seen, "--more"});
  EXPECT_EQ(contentOf(seen), seen + " --more desk secret db.example 5433 library\n");
  EXPECT_EQ(told([&] { runServerTool("postgresql://host/library", {folder.file("none")}); }),
            "The program " + folder.file("none") + " is not installed.");
}

}  // namespace
}  // namespace vantry::server
