// What people are told when a database cannot be used.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/store/migrations.h"
#include "server/store/query.h"
#include "server/store/store_sentence.h"
#include "support/server_case.h"
#include "support/server_files.h"

namespace vantry::server {
namespace {

using test::TempFolder;
using test::told;

Server::Options optionsFor(const std::string& database) {
  Server::Options options;
  options.database = database;
  options.patience = 0;
  options.quickHashes = true;
  return options;
}

std::string toldByServer(const std::string& database) {
  return told([&] { const Server server(optionsFor(database)); });
}

std::string toldByDemo(const std::string& database) {
  return told([&] { createDemoDatabase(database); });
}

class StartTest : public testing::Test {
 protected:
  StartTest() : file(folder.file("library.sqlite")) {}
  [[nodiscard]] std::string sentence(const std::string& end) const {
    return "The database \"" + file + "\" " + end;
  }
  TempFolder folder;
  std::string file;
};

TEST_F(StartTest, AMissingFolderIsToldSo) {
  file = folder.file("no such folder/library.sqlite");
  const std::string expected =
      sentence("cannot be opened: its folder is missing, or this user may not read it.");
  EXPECT_EQ(toldByServer(file), expected);
  EXPECT_EQ(toldByDemo(file), expected);
}

TEST_F(StartTest, AReadOnlyFileIsToldSo) {
  test::makeSmallLibrary(file);
  test::makeReadOnly(file);
  EXPECT_EQ(toldByServer(file), sentence("can be read only: this user may not write it."));
}

TEST_F(StartTest, AHeldFileIsToldSo) {
  test::makeSmallLibrary(file);
  Database holder(file);
  holder.write([&](Connection& db) {
    db.run("create table notes (id integer)");
    EXPECT_EQ(toldByServer(file), sentence("is held by another program. Try again when that has ended."));
  });
}

TEST_F(StartTest, ALibraryIsKnownAsOneWhileItIsHeldOrReadOnly) {
  test::makeSmallLibrary(file);
  {
    Database holder(file);
    holder.write([&](Connection& db) {
      db.run("update patrons set fees = 1");
      EXPECT_FALSE(createDemoDatabase(file));
      // What has come due is settled before the first request, so a server does not start beside a writer.
      EXPECT_EQ(toldByServer(file), sentence("is held by another program. Try again when that has ended."));
    });
  }
  test::makeReadOnly(file);
  EXPECT_FALSE(createDemoDatabase(file));
}

TEST_F(StartTest, ADatabaseWithoutALibraryIsNotMadeOne) {
  std::ofstream{file};
  EXPECT_EQ(toldByServer(file),
            sentence("holds no library. The command setup makes one, the command demo makes an example."));
  EXPECT_EQ(schemaVersion(*std::make_unique<Database>(file)), 0);
}

TEST_F(StartTest, ANewerSchemaIsToldSo) {
  test::makeSmallLibrary(file);
  Database(file).write([](Connection& db) { db.run("insert into schema_steps values (9999, 'later')"); });
  EXPECT_EQ(toldByServer(file), sentence("was written by a newer version of this program."));
}

TEST(StoreSentence, TellsNoPassword) {
  EXPECT_THAT(sentenceFor(StoreError::Kind::Busy, "postgresql://desk:secret@host/library?password=secret"),
              testing::StartsWith("The database \"host/library\" is held"));
  EXPECT_THAT(sentenceFor(StoreError::Kind::Failed, "postgresql://host/library"),
              testing::StartsWith("The database \"host/library\" cannot be used."));
}

}  // namespace
}  // namespace vantry::server
