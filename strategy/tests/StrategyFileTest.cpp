// The chart editor's file logic: reading into the grid, the saved and exported forms, the
// checks before a save, names and the list of charts, export paths and the threshold text.

#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Every cell "H" except the ones a test changes.
ChartCells FullChart(const std::string& fill = "H")
{
    // A chart that passes the save checks as it stands, so a test has to spoil only the cells it
    // is about. A default ChartCells would fail at its first empty cell.
    ChartCells cells;
    for (int column = 1; column <= kChartColumns; ++column)
        for (int row = 1; row <= kChartRows; ++row)
            cells.At(column, row) = fill;
    return cells;
}

// Gives each test a folder of its own. The process id and the test name in the path keep tests
// that run at the same time from deleting each other's files.
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvella-strategy-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run with the same process id would add files to the listing,
        // so it is removed before the new one is made.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Ends with a slash because file names are appended to it directly.
    std::string Folder() const { return folder_.string() + "/"; }

private:
    std::filesystem::path folder_;
};

} // namespace

TEST(StrategyFile, ReadingPlacesLinesByTheirOwnNumbers)
{
    ChartCells cells;
    cells.At(4, 4) = "S"; // no line for it: kept
    const ChartFileHeader header = ReadChartText("\xEF\xBB\xBF"
                                                 "Name=Mine\r\n"
                                                 "Category=Hilo\r\n"
                                                 "2,5,H,2,S\r\n"
                                                 "10,28,P/S\r\n"
                                                 "1,1,D/H,,S\r\n"  // field 4 empty: plain
                                                 "3,7,\"R/H\"\r\n" // quoted field
                                                 "\r\n"            // blank: 0,0
                                                 "11,3,H\r\n"      // off the grid
                                                 "1,29,H\r\n"
                                                 "x,1,H\r\n"
                                                 "3,1,S",
                                                 cells);
    EXPECT_EQ(header.name, "Mine");
    EXPECT_EQ(header.category, "Hilo");
    // The four are the blank line, column 11, row 29 and the column "x". None of them stops the
    // reading: the last line, which has no line end, still sets cell 3,1.
    EXPECT_EQ(header.skippedLines, 4);
    EXPECT_EQ(cells.At(2, 5), "H,2,S");
    EXPECT_EQ(cells.At(10, 28), "P/S");
    EXPECT_EQ(cells.At(1, 1), "D/H");
    EXPECT_EQ(cells.At(3, 7), "R/H");
    EXPECT_EQ(cells.At(3, 1), "S");
    EXPECT_EQ(cells.At(4, 4), "S");
    EXPECT_EQ(cells.At(1, 3), ""); // "11,3,H" is not cell 1,3
}

// The editor takes the last line of a cell, the lookup the first line that contains the
// cell's key anywhere (so also "11,3,H" for cell 1,3).
TEST(StrategyFile, EditorReadsTheLastLineTheLookupTheFirst)
{
    const std::string text = "Category=Nomal\r\n"
                             "11,3,S\r\n"
                             "1,3,D/H\r\n"
                             "1,7,S\r\n"
                             "1,7,H\r\n";
    ChartCells cells;
    ReadChartText(text, cells);
    const auto chart = StrategyChart::FromText(text);
    const CountView plain{"Nomal"};
    EXPECT_EQ(cells.At(1, 7), "H");
    // 10 and 4 make 14, which is row 7, and a dealer's 2 is column 1. The lookup stops at the
    // first "1,7" line and answers S, where the grid kept the later H.
    EXPECT_EQ(chart->Lookup(10, 4, 2, plain), "S");
    EXPECT_EQ(cells.At(1, 3), "D/H");
    // 4 and 6 make 10, so the key is that of cell 1,3. The line "11,3,S" contains it and stands
    // earlier, so its S wins over D/H.
    EXPECT_EQ(chart->Lookup(4, 6, 2, plain), "S");
}

TEST(StrategyFile, SavedAndExportedFormsReadBackAlike)
{
    ChartCells cells = FullChart("S");
    cells.At(2, 5) = "H,-2,S";
    cells.At(10, 28) = "P/H";
    const std::string saved = SavedChartText(cells, "Hilo");
    EXPECT_TRUE(saved.starts_with("Category=Hilo\r\n1,1,S\r\n1,2,S\r\n"));
    EXPECT_NE(saved.find("\r\n2,5,H,-2,S\r\n"), std::string::npos);
    EXPECT_TRUE(saved.ends_with("\r\n10,28,P/H\r\n"));
    // One category line and 10 x 28 = 280 cell lines, each with its own line end.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 281);

    const std::string name = SJIS("私の戦略");
    const std::string exported = ExportedChartText(cells, name, "Hilo");
    EXPECT_EQ(exported, "Name=" + name + "\r\n" + saved);

    for (const std::string& text : {saved, exported}) {
        ChartCells read;
        const ChartFileHeader header = ReadChartText(text, read);
        // The reading starts from empty cells, so equality shows that each of the 280 cells was
        // written to the text and read back.
        EXPECT_EQ(read, cells);
        EXPECT_EQ(header.category, "Hilo");
        EXPECT_EQ(header.skippedLines, 0);
    }
    // The lookup answers alike from both, with the count cell chosen by the count.
    for (const std::string& text : {saved, exported}) {
        const auto chart = StrategyChart::FromText(text);
        // 10 and 2 make 12, which is row 5, and a dealer's 3 is column 2, so this is the cell
        // "H,-2,S". A count of -2.5 lies below -2 and takes H; -2.0 is not below it and takes S.
        EXPECT_EQ(chart->Lookup(10, 2, 3, CountView{"Hilo", -2.5f}), "H");
        EXPECT_EQ(chart->Lookup(10, 2, 3, CountView{"Hilo", -2.0f}), "S");
        // P/H stands in cell 10,28 alone, so this answer proves that the last column and the last
        // row were found.
        EXPECT_EQ(chart->Lookup(10, 10, 99, CountView{"Hilo", 0.0f}), "P/H");
    }
}

TEST(StrategyFile, ActionGrammar)
{
    for (const char* good : {"H", "S", "D/H", "D/S", "P/H", "P/S", "R/H", "R/S", "H,2,S",
                             "D/H,-12,S", "S,0,H", "H,2,H"})
        EXPECT_TRUE(IsChartCellText(good)) << good;
    // The threshold must be a whole number with at most a minus sign before it: "+2", "1.5", a
    // lone "-" and a number too large for an int are refused, and so are lower case letters and
    // spaces.
    for (const char* bad : {"", "X", "D", "D/", "D/D", "h", "H/S", " H", "H,+2,S", "H,2", "H,,S",
                            "H,1.5,S", "H,2,S,4", "H,2,X", "H,99999999999,S", "H,-,S"})
        EXPECT_FALSE(IsChartCellText(bad)) << bad;
    // This test looks at the number of fields and not at what they hold, so the "x" in the place
    // of the threshold passes.
    EXPECT_TRUE(HasThreeFields("H,x,S"));
    EXPECT_FALSE(HasThreeFields("H,2"));
}

TEST(StrategyFile, ChecksBeforeASaveInTheirOrder)
{
    ChartCells cells = FullChart();
    cells.At(3, 12).clear();
    cells.At(1, 28).clear();
    cells.At(2, 2) = "X";

    // The first empty cell searched column by column.
    ChartCheck check = CheckChartForSave("a", cells);
    // A search row by row would have met cell 3,12 first. Column 1 is searched to its end before
    // column 3, so the answer is 1,28.
    EXPECT_EQ(check.problem, ChartProblem::EmptyCell);
    EXPECT_EQ(check.column, 1);
    EXPECT_EQ(check.row, 28);
    // An empty name comes first, a forbidden character after the empty cells.
    EXPECT_EQ(CheckChartForSave("", cells).problem, ChartProblem::EmptyName);
    cells.At(3, 12) = cells.At(1, 28) = "S";
    // With the empty cells filled, the "X" in cell 2,2 is still there, which shows that the name
    // is judged before the content of the cells.
    EXPECT_EQ(CheckChartForSave("a.", cells).problem, ChartProblem::ForbiddenNameChar);
    check = CheckChartForSave("a", cells);
    EXPECT_EQ(check.problem, ChartProblem::BadCell);
    EXPECT_EQ(check.column, 2);
    EXPECT_EQ(check.row, 2);

    cells.At(2, 2) = "S";
    check = CheckChartForSave("a", cells);
    EXPECT_EQ(check.problem, ChartProblem::None);
    EXPECT_FALSE(check.countChart);
    // A count cell in the very last cell makes a count chart.
    cells.At(10, 28) = "H,3,S";
    EXPECT_TRUE(CheckChartForSave("a", cells).countChart);
}

TEST(StrategyFile, ForbiddenNameCharacters)
{
    for (const char* bad : {"a\\b", "a/b", "a:b", "a*", "?", "a\"b", "<a", "a>", "a|b", "a."})
        EXPECT_TRUE(HasForbiddenNameChar(bad)) << bad;
    // "ソ" and "表" end in the byte of "\" and "|"; the full-width forms are allowed.
    for (const std::string& good :
         {SJIS("ソフト"), SJIS("表"), SJIS("Ａ．Ｂ：＊"), std::string("a,b")})
        EXPECT_FALSE(HasForbiddenNameChar(good)) << good;
}

TEST_F(TempFolder, ListsExactlyTheChartsThatOpenByName)
{
    const std::string name = SJIS("基本戦略");
    // Three of these are charts. The others fail by text after the suffix, upper case, an empty
    // name or another extension, and the folder made below fails for not being a file.
    for (const std::string& file :
         {name + "_strategy.txt", std::string("b_strategy.txt"), std::string("x_strategy_old.txt"),
          std::string("C_STRATEGY.TXT"), std::string("_strategy.txt"),
          std::string("d_strategy.dat"), std::string("a_strategy_strategy.txt")})
        WriteWholeFile(Folder() + file, "Category=Nomal\r\n");
    std::filesystem::create_directory(std::filesystem::path(Folder()) / "e_strategy.txt");
    const std::vector<std::string> names = ListChartNames(Folder());
    // Just one suffix is taken off, so "a_strategy_strategy.txt" is listed as "a_strategy". The
    // order is that of the bytes, which puts the Japanese name last.
    EXPECT_EQ(names, (std::vector<std::string>{"a_strategy", "b", name}));
    for (const std::string& listed : names)
        EXPECT_TRUE(FileExists(ChartFilePath(Folder(), listed))) << listed;
}

TEST(StrategyFile, ExportPaths)
{
    const struct
    {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/x/a", "/x/a_strategy.txt"},
        {"/x/a.txt", "/x/a_strategy.txt"},
        {"/x/a.TXT", "/x/a_strategy.txt"},
        {"/x/mine_strategy", "/x/mine_strategy.txt"},
        {"/x/mine_STRATEGY", "/x/mine_STRATEGY.txt"},
        {"/x/mine_strategy.txt", "/x/mine_strategy.txt"},
        {"/x/mine_Strategy.TXT", "/x/mine_Strategy.TXT"},
        {"/x.y/a", "/x.y/a_strategy.txt"},
        {"/x/a.b.txt", "/x/a.b_strategy.txt"},
        {"/x/a_strategy.txt.bak", "/x/a_strategy.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportChartPath(c.chosen), c.path) << c.chosen;
}

TEST(StrategyFile, ThresholdTextAndValue)
{
    EXPECT_EQ(ThresholdText(3), "+3");
    EXPECT_EQ(ThresholdText(0), SJIS("±0"));
    EXPECT_EQ(ThresholdText(-2), "-2");
    const struct
    {
        std::string text;
        int value;
    } reads[] = {{"+3", 3}, {"3", 3}, {"-2", -2}, {SJIS("±0"), 0}, {"", 0},
                 {"x", 0},  {"+", 0}, {"+-2", 0}, {"1.5", 0}};
    // Text that is not wholly a number counts as 0: "1.5" does not become 1, and "+-2" does not
    // become -2.
    for (const auto& r : reads)
        EXPECT_EQ(ThresholdValue(r.text), r.value) << r.text;
}
