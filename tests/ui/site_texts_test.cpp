// The site window's texts in every shipped language, and the record file's format by its name.
#include <gtest/gtest.h>

#include "files/ini_file.h"
#include "ui/site_record_pdf.h"
#include "ui/site_window.h"

namespace liftdesk {
namespace {

// Holds the keys the site window looks up against the shipped language files, and checks how a
// record's file name and format follow from each other. The language files are read straight from
// the resource folder the build names, with no catalog in between.
const std::string kRes = LIFTDESK_RES_DIR;

TEST(SiteWindowTexts, EveryKeyTheWindowLooksUpIsInEveryShippedLanguage) {
    for (const char* language : {"English", "Chinese"}) {
        const IniDocument doc = IniDocument::load(kRes + "/Language/" + language + ".ini");
        for (const std::string& key : SiteWindow::textKeys())
            EXPECT_FALSE(doc.get("String", key).empty()) << language << " lacks " << key;
    }
}

// An ending already in the name beats the chosen format, in upper case too: /s/tower.HTML with Pdf
// chosen stays as it is and is Html. The dot in the folder of /s.d/tower does not count as an
// ending.
TEST(SiteRecordFile, FormatFollowsTheNameAndANameWithoutEndingGetsTheChosenOne) {
    const struct {
        const char* path;
        RecordFormat chosen;
        const char* saved;
        RecordFormat format;
    } rows[] = {
        {"/s/tower.pdf", RecordFormat::Html, "/s/tower.pdf", RecordFormat::Pdf},
        {"/s/tower.HTML", RecordFormat::Pdf, "/s/tower.HTML", RecordFormat::Html},
        {"/s/tower.htm", RecordFormat::Pdf, "/s/tower.htm", RecordFormat::Html},
        {"/s/tower", RecordFormat::Html, "/s/tower.html", RecordFormat::Html},
        {"/s/tower", RecordFormat::Pdf, "/s/tower.pdf", RecordFormat::Pdf},
        {"/s.d/tower", RecordFormat::Pdf, "/s.d/tower.pdf", RecordFormat::Pdf},
        {"/s/大堂记录", RecordFormat::Html, "/s/大堂记录.html", RecordFormat::Html},
    };
    for (const auto& row : rows) {
        const std::string saved = recordPathFor(row.path, row.chosen);
        EXPECT_EQ(saved, row.saved) << row.path;
        EXPECT_EQ(recordFormatOf(saved), row.format) << row.path;
    }
}

}  // namespace
}  // namespace liftdesk
