// The save reader's two ways through a file: the compact edit logs the game writes taken in one
// pass, the rest token by token, must read every text exactly as the token-by-token reader alone
// does, whatever the text holds: the game's own files, hand-edited ones and damaged ones.
#include <gtest/gtest.h>

#include "game/save/save_file_reader.h"

namespace {

void expect_same_reading(const std::string& text) {
    SaveMgr::LoadedProfile quick, streamed;
    bool quick_ok = SaveFileReader::read(text, quick);
    bool streamed_ok = SaveFileReader::read_streaming(text, streamed);
    EXPECT_EQ(quick_ok, streamed_ok) << text;
    EXPECT_EQ(quick.record, streamed.record) << text;
    for (std::size_t i = 0; i < quick.edits.size(); ++i)
        EXPECT_EQ(quick.edits[i], streamed.edits[i]) << text << " log " << i;
}

}  // namespace

TEST(SaveFileReader, TheQuickWayReadsEveryTextAsTheStreamingWayDoes) {
    const char* texts[] = {
        // As the game writes them.
        R"({"name":"小棠","aether_edits":{},"edits":{"5":3,"786431":71,"12":0},"seed":7})",
        R"({"edits":{"1":2},"nether_edits":{"3":4},"end_edits":{"9":9},"doors":[{"x":1}]})",
        R"({})",
        // Laid out by hand: spaces, a log given twice, a log that is no object, a key escaped.
        R"({ "edits" : { "5" : 3 } })",
        R"({"edits": {"5":3}})",
        R"({"edits":{"5":3},"edits":{"6":4}})",
        R"({"edits":5,"edits":{"6":4}})",
        R"({"edits":{"6":4},"edits":[1,2]})",
        R"({"edi\u0074s":{"6":4}})",
        R"({"a":{"edits":{"5":3}},"edits":{"6":4},"b":[1,{"c":"}"}]})",
        R"({"s":"a \" quote, a } brace","edits":{"6":4}})",
        // Entries the rule drops or the file's own grammar refuses.
        R"({"edits":{"5":72,"6":-1,"7":3.0,"8":1e1,"9":"3","10":300,"11":3000}})",
        R"({"edits":{"5":03}})",
        R"({"edits":{"007":3,"99999999":3,"x":3,"":3}})",
        R"({"edits":{"5":{"6":7},"8":[9]}})",
        R"({"edits":{"5":3,}})",
        R"({"edits":{"5":3}} trailing)",
        R"({"edits":{"5":3}}   )",
        R"({"edits":{"5":3},"torches":[1,2})",
        R"({"edits":{"5":3},"x":tru})",
        R"({"edits":{"5":3},"x":"\xff"})",
        R"([{"edits":{"5":3}}])",
        R"({"edits":{"5":3})",
        R"({"edits":{"5")",
    };
    for (const char* text : texts) expect_same_reading(text);
}

TEST(SaveFileReader, TheGamesOwnBigFileReadsAsTheStreamingWayReadsIt) {
    SaveMgr::Snapshot shot;
    shot.name = "小棠";
    shot.record = SaveMgr::file_record();
    for (int i = 0; i < 40000; ++i)
        shot.edits[static_cast<std::size_t>(i % 6)].set(i * 17 % WorldData::CELL_COUNT, i % 72);
    std::string text = SaveMgr::serialise(shot);
    expect_same_reading(text);
    SaveMgr::LoadedProfile loaded;
    ASSERT_TRUE(SaveFileReader::read(text, loaded));
    EXPECT_EQ(loaded.edits[0].size(), shot.edits[0].size());
}
