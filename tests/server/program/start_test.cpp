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
using testing::HasSubstr;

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

/// A file of a format that may be read but not written: that holds for every user of the machine.
void makeReadOnly(const std::string& file) {
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(18);
  bytes.put(3);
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

TEST_F(StartTest, AFileOfAnotherKindIsToldSoAndLeftAlone) {
  const std::string text = "Dear reader, this is a letter and no database.\n";
  std::ofstream(file) << text;
  const std::string expected = sentence("is no database of this program: the file holds something else.");
  EXPECT_EQ(toldByServer(file), expected);
  EXPECT_EQ(toldByDemo(file), expected);
  EXPECT_EQ(test::contentOf(file), text);
}

TEST_F(StartTest, AMissingFolderIsToldSo) {
  file = folder.file("no such folder/library.sqlite");
  const std::string expected =
      sentence("cannot be opened: its folder is missing, or this user may not read it.");
  EXPECT_EQ(toldByServer(file), expected);
  EXPECT_EQ(toldByDemo(file), expected);
}

TEST_F(StartTest, AReadOnlyFileIsToldSo) {
  test::makeSmallLibrary(file);
  makeReadOnly(file);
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
  makeReadOnly(file);
  EXPECT_FALSE(createDemoDatabase(file));
}

TEST_F(StartTest, AFileThatIsNotThereIsNotMade) {
  EXPECT_EQ(toldByServer(file),
            sentence("is not there: its name may be mistyped. The commands setup and init make a new one."));
  EXPECT_FALSE(std::filesystem::exists(file));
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
