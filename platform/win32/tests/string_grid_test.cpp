/*
 * Tests the string grid through the list view window the user sees. A source makes up the text of
 * each cell from its row and column, so a wrong row or column shows in the text itself. The tests
 * change the source's public fields, tell the grid with SourceChanged or CellsChanged, and then
 * read the result through GridView or CurrentCell. Two row counts meet here: the source counts the
 * header as row 0, while the list view starts below it, and Shown converts from the second to the
 * first.
 */
#include "win32/string_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "win32/form.h"
#include "win32_testing/gui_test.h"

namespace win32 {
// Failure messages name the cell.
void PrintTo(const GridCell& cell, std::ostream* out)
{
    *out << "column " << cell.column << ", row " << cell.row;
}
}  // namespace win32

namespace {

// Cells named after their place; counts how often the grid asks.
class CountingSource : public win32::GridSource {
public:
    int RowCount() const override { return rows; }
    int FixedRows() const override { return fixed; }
    // The view points into `text`, so it holds only until the next call overwrites the buffer.
    // snprintf returns the length it wanted to write, which is the length written only while the
    // text fits: two ints of at most 11 characters and the two letters make 24 of the 32.
    std::string_view Cell(int column, int row) const override
    {
        ++reads;
        const int length = std::snprintf(text, sizeof text, "r%dc%d", row, column);
        return {text, static_cast<std::size_t>(length)};
    }

    win32::CellMark Mark(int column, int row) const override
    {
        // The first entry for a cell wins; a cell without an entry has no mark.
        for (const auto& [cell, mark] : marks)
            if (cell == win32::GridCell{column, row}) return mark;
        return win32::CellMark::kNone;
    }

    int rows = 1'000'000;
    int fixed = 1;
    std::vector<std::pair<win32::GridCell, win32::CellMark>> marks;
    // Mutable because Cell is const in the interface but has to count and to write its text.
    mutable int reads = 0;
    mutable char text[32] = "";
};

// Nine columns of 120 are 1080 wide, more than twice the form's 500, so the last columns start off
// screen and the scrolling tests have something to scroll.
constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::StringGrid, .name = "grid", .parent = "Form1",
                              .align = win32::Align::Client, .columnCount = 9, .columnWidth = 120},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 500, 300}, .caption = "Test",
                                       .controls = kControls};
constexpr win32::ControlRef<win32::StringGrid> kGrid{kForm, "grid"};

// The order of the members matters: the base initialises the application before the form is built,
// `grid` refers into `form`, and `view` takes the grid's window handle once, when it is
// constructed.
class StringGridTest : public win32_testing::GuiTest {
protected:
    win32::Form form{kForm};
    win32::StringGrid& grid = form.Get(kGrid);
    win32_testing::GridView view{grid};
    CountingSource source;
};

TEST_F(StringGridTest, ShowsAMillionRowsWithoutReadingThem)
{
    grid.SetSource(&source);
    form.Show();
    win32_testing::PumpMessages();

    // One of the million rows is the header, which leaves 999'999; the last list row, 999'998, is
    // therefore the source's row 999'999. The reads are checked before view.Cell asks for a cell
    // itself.
    EXPECT_EQ(view.Rows(), 999'999);
    EXPECT_LT(source.reads, 1000);
    EXPECT_EQ(view.Cell(999'998, 2), L"r999999c2");
}

TEST_F(StringGridTest, TheFixedRowIsTheHeader)
{
    grid.SetSource(&source);

    EXPECT_TRUE(view.HasHeader());
    EXPECT_EQ(view.Columns(), 9);
    EXPECT_EQ(view.Header(1), L"r0c1");
    EXPECT_EQ(view.Cell(0, 0), L"r1c0");
    EXPECT_EQ(view.ColumnWidth(0), 120);
}

TEST_F(StringGridTest, WithoutFixedRowsRowZeroIsAnOrdinaryRow)
{
    grid.SetSource(&source);
    source.rows = 1;
    source.fixed = 0;
    // The grid was given the source while it still had a million rows and a header, so it has to
    // be told of the new shape.
    grid.SourceChanged();

    EXPECT_FALSE(view.HasHeader());
    EXPECT_EQ(view.Rows(), 1);
    EXPECT_EQ(view.Cell(0, 1), L"r0c1");
}

TEST_F(StringGridTest, WithoutSourceShowsNothing)
{
    EXPECT_EQ(view.Rows(), 0);
    EXPECT_FALSE(view.HasHeader());
}

// A grid with a million rows on a shown form, for the user's clicks and keys.
class CurrentCellTest : public StringGridTest {
protected:
    CurrentCellTest()
    {
        grid.SetSource(&source);
        form.Show();
        win32_testing::PumpMessages();
    }

    // The cell in the list view's rows (0: the first row below the header).
    static win32::GridCell Shown(int row, int column) { return {.column = column, .row = row + 1}; }
};

TEST_F(CurrentCellTest, StartsAtTheFirstCellBelowTheHeader)
{
    EXPECT_EQ(grid.CurrentCell(), Shown(0, 0));
}

TEST_F(CurrentCellTest, AClickMakesTheCellCurrent)
{
    // Clicks follow one another without a reset. The last goes from column 2 to column 0 of the
    // same row, a move that a check of the row alone would miss.
    for (const auto& [row, column] : {std::pair{0, 0}, {2, 1}, {5, 3}, {1, 2}, {1, 0}}) {
        view.Click(row, column);
        EXPECT_EQ(grid.CurrentCell(), Shown(row, column)) << "clicked row " << row << ", column " << column;
    }
}

TEST_F(CurrentCellTest, KeysMoveTheCurrentCell)
{
    struct Case {
        std::vector<UINT> keys;
        win32::GridCell expected;
    };
    // Eight steps reach the last column, so the ninth must do nothing. The Left added below then
    // has to end in column 7; if the grid had counted the ninth press, it would end in column 8.
    const std::vector<UINT> nineRight(9, VK_RIGHT);
    std::vector<UINT> nineRightOneLeft = nineRight;
    nineRightOneLeft.push_back(VK_LEFT);
    const Case cases[] = {
        {{VK_RIGHT}, Shown(0, 1)},
        {{VK_LEFT}, Shown(0, 0)},  // no column left of the first
        {{VK_RIGHT, VK_RIGHT, VK_LEFT}, Shown(0, 1)},
        {nineRight, Shown(0, 8)},  // no column right of the last
        {nineRightOneLeft, Shown(0, 7)},
        {{VK_DOWN}, Shown(1, 0)},
        {{VK_RIGHT, VK_DOWN, VK_DOWN, VK_UP}, Shown(1, 1)},
        {{VK_UP}, Shown(0, 0)},
        {{VK_RIGHT, VK_END}, Shown(0, 8)},
        {{VK_DOWN, VK_END, VK_HOME}, Shown(1, 0)},
    };
    for (const Case& test : cases) {
        // Back to the first row and column, where the click lands.
        ListView_EnsureVisible(grid.Handle(), 0, FALSE);
        // Far more than the 1080 pixels of all columns, so the view ends at the left edge wherever
        // the keys before left it. Click takes its point from the cell's rectangle, which has to
        // be on screen.
        ListView_Scroll(grid.Handle(), -10'000, 0);
        view.Click(0, 0);
        for (const UINT key : test.keys) view.Press(key);
        EXPECT_EQ(grid.CurrentCell(), test.expected) << "after " << test.keys.size() << " keys, first " << test.keys[0];
    }
}

// Real key presses, so that Ctrl counts: each step from where the one
// before left the current cell.
TEST_F(CurrentCellTest, HomeAndEndGoAlongTheRowAndWithCtrlToTheCorners)
{
    struct Step {
        UINT key;
        bool ctrl;
        // In the source's rows; CellRect wants the list view's, hence the row - 1 below.
        win32::GridCell expected;
    };
    const Step steps[] = {
        {VK_END, false, Shown(3, 8)},     {VK_HOME, false, Shown(3, 0)},
        {VK_END, true, Shown(999'998, 8)}, {VK_HOME, false, Shown(999'998, 0)},
        {VK_END, false, Shown(999'998, 8)}, {VK_HOME, true, Shown(0, 0)},
        {VK_END, true, Shown(999'998, 8)}, {VK_HOME, true, Shown(0, 0)},
    };
    view.Click(3, 2);
    RECT client{};
    GetClientRect(grid.Handle(), &client);
    for (const Step& step : steps) {
        win32_testing::PressKey(view.window, step.key,
                                step.ctrl ? std::initializer_list<UINT>{VK_CONTROL} : std::initializer_list<UINT>{});
        // Stops at the first wrong step, since the later ones start from the cell this one
        // reached.
        ASSERT_EQ(grid.CurrentCell(), step.expected) << (step.ctrl ? "Ctrl+" : "") << (step.key == VK_END ? "End" : "Home");
        // On screen, below the header.
        const RECT cell = view.CellRect(step.expected.row - 1, step.expected.column);
        EXPECT_GE(cell.left, client.left);
        EXPECT_LE(cell.right, client.right);
        // Strictly greater, as the header takes up the top of the client area; a cell at the very
        // top would lie beneath it.
        EXPECT_GT(cell.top, client.top);
        EXPECT_LE(cell.bottom, client.bottom);
    }
}

TEST_F(CurrentCellTest, TheCurrentColumnIsScrolledIntoView)
{
    view.Click(3, 0);
    // From column 0 to column 8, whose left edge lies at 8 * 120 = 960 before any scrolling.
    for (int i = 0; i < 8; ++i) view.Press(VK_RIGHT);

    RECT client{};
    GetClientRect(grid.Handle(), &client);
    const RECT last = view.CellRect(3, 8);
    EXPECT_GE(last.left, client.left);
    EXPECT_LE(last.right, client.right);
    for (int i = 0; i < 8; ++i) view.Press(VK_LEFT);
    EXPECT_GE(view.CellRect(3, 0).left, client.left);
}

TEST_F(CurrentCellTest, OnlyTheCurrentCellIsHighlighted)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF normal = GetSysColor(COLOR_WINDOW);
    view.Click(2, 1);
    for (const bool focused : {true, false}) {
        // A null focus takes the keyboard from the grid; the highlight has to stay the same colour
        // either way.
        SetFocus(focused ? grid.Handle() : nullptr);
        EXPECT_EQ(view.Background(2, 1), highlight) << "focused " << focused;
        // The neighbours in the same row rule out a highlight across the whole row.
        for (const int column : {0, 2}) EXPECT_EQ(view.Background(2, column), normal) << "column " << column;
        EXPECT_EQ(view.Background(1, 1), normal) << "the row above";
    }
}

TEST_F(CurrentCellTest, MarkedCellsAreDrawnOnTheirMarksBackgroundUnlessCurrent)
{
    source.marks = {{Shown(1, 2), win32::CellMark::kError}, {Shown(3, 0), win32::CellMark::kWarning}};
    grid.CellsChanged();
    const COLORREF normal = GetSysColor(COLOR_WINDOW);

    EXPECT_EQ(view.Background(1, 2), win32::StringGrid::MarkBackground(win32::CellMark::kError));
    EXPECT_EQ(view.Background(3, 0), win32::StringGrid::MarkBackground(win32::CellMark::kWarning));
    for (const auto& [row, column] : {std::pair{1, 1}, {1, 0}, {2, 2}, {3, 1}})
        EXPECT_EQ(view.Background(row, column), normal) << "row " << row << ", column " << column;
    // Were a mark's colour the normal background, the checks above would pass without any mark
    // being drawn.
    EXPECT_NE(win32::StringGrid::MarkBackground(win32::CellMark::kError), normal);
    EXPECT_NE(win32::StringGrid::MarkBackground(win32::CellMark::kWarning), normal);

    view.Click(1, 2);
    EXPECT_EQ(view.Background(1, 2), GetSysColor(COLOR_HIGHLIGHT));
}

// Marks that come while the user looks further down leave the view there.
TEST_F(CurrentCellTest, ChangedCellsKeepTheViewWhereItWasScrolled)
{
    ListView_EnsureVisible(grid.Handle(), 5000, FALSE);
    const int top = ListView_GetTopIndex(grid.Handle());
    // Makes sure the view really moved; at the top of the table, the comparison below would hold
    // even if CellsChanged had scrolled back to the start.
    ASSERT_GT(top, 4000);
    source.marks = {{Shown(5000, 1), win32::CellMark::kError}};
    grid.CellsChanged();
    win32_testing::PumpMessages();

    EXPECT_EQ(ListView_GetTopIndex(grid.Handle()), top);
    EXPECT_EQ(view.Background(5000, 1), win32::StringGrid::MarkBackground(win32::CellMark::kError));
}

// What the owner shows of the current cell follows it: every move by the
// mouse, a key or a shorter table is told once.
TEST_F(CurrentCellTest, TheOwnerIsToldEachTimeTheCurrentCellMoves)
{
    std::vector<std::optional<win32::GridCell>> told;
    // Records the cell as the grid reports it during the call, so the grid must have moved before
    // it tells its owner. The second click adds no entry, and the table without rows adds nullopt.
    grid.onCurrentCellChange = [&] { told.push_back(grid.CurrentCell()); };
    view.Click(2, 1);
    view.Click(2, 1);  // no move
    view.Press(VK_DOWN);
    view.Press(VK_RIGHT);
    view.Press(VK_HOME);
    source.rows = 1;  // the header only
    grid.SourceChanged();

    const std::vector<std::optional<win32::GridCell>> expected{Shown(2, 1), Shown(3, 1), Shown(3, 2), Shown(3, 0),
                                                               std::nullopt};
    EXPECT_EQ(told, expected);
}

TEST_F(CurrentCellTest, CellsCannotBeEdited)
{
    view.Click(1, 0);
    SendMessageW(grid.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    view.Press(VK_F2);
    // Asks the list view directly, after the user's two ways in, the double click and F2.
    const HWND editor = ListView_EditLabel(grid.Handle(), 1);
    win32_testing::PumpMessages();

    EXPECT_EQ(editor, nullptr);
    EXPECT_EQ(ListView_GetEditControl(grid.Handle()), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(grid.Handle(), GWL_STYLE) & LVS_EDITLABELS, 0);
    EXPECT_EQ(view.Cell(1, 0), L"r2c0");
}

TEST_F(CurrentCellTest, AShorterTableKeepsTheCurrentCellInside)
{
    view.Click(0, 4);
    // Ctrl has to be really down for this, which view.Press can't do. The four Lefts lead from
    // column 8 back to column 4.
    win32_testing::PressKey(view.window, VK_END, {VK_CONTROL});  // the last row, in the last column
    for (int i = 0; i < 4; ++i) view.Press(VK_LEFT);
    source.rows = 3;
    grid.SourceChanged();

    const std::optional<win32::GridCell> cell = grid.CurrentCell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->column, 4);
    // Three rows with the header leave rows 1 and 2; which of them becomes current is left open.
    EXPECT_GE(cell->row, 1);
    EXPECT_LE(cell->row, 2);

    source.rows = 1;  // the header only
    grid.SourceChanged();
    EXPECT_EQ(grid.CurrentCell(), std::nullopt);
}

}  // namespace
