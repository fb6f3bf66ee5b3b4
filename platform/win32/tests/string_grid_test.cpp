#include "win32/string_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "win32/form.h"
#include "win32_testing/gui_test.h"

namespace {

// Cells named after their place; counts how often the grid asks.
class CountingSource : public win32::GridSource {
public:
    int RowCount() const override { return rows; }
    int FixedRows() const override { return fixed; }
    std::string_view Cell(int column, int row) const override
    {
        ++reads;
        const int length = std::snprintf(text, sizeof text, "r%dc%d", row, column);
        return {text, static_cast<std::size_t>(length)};
    }

    int rows = 1'000'000;
    int fixed = 1;
    mutable int reads = 0;
    mutable char text[32] = "";
};

constexpr std::array kControls{
    win32::ControlDescription{.kind = win32::ControlKind::StringGrid, .name = "grid", .parent = "Form1",
                              .align = win32::Align::Client, .columnCount = 3, .columnWidth = 120},
};
constexpr win32::FormDescription kForm{.name = "Form1", .bounds = {0, 0, 500, 300}, .caption = "Test",
                                       .controls = kControls};

class StringGridTest : public win32_testing::GuiTest {
protected:
    win32::Form form{kForm};
    win32::StringGrid& grid = form.Find<win32::StringGrid>("grid");
    win32_testing::GridView view{grid};
    CountingSource source;
};

TEST_F(StringGridTest, ShowsAMillionRowsWithoutReadingThem)
{
    grid.SetSource(&source);
    form.Show();
    win32_testing::PumpMessages();

    EXPECT_EQ(view.Rows(), 999'999);
    EXPECT_LT(source.reads, 1000);
    EXPECT_EQ(view.Cell(999'998, 2), L"r999999c2");
}

TEST_F(StringGridTest, TheFixedRowIsTheHeader)
{
    grid.SetSource(&source);

    EXPECT_TRUE(view.HasHeader());
    EXPECT_EQ(view.Columns(), 3);
    EXPECT_EQ(view.Header(1), L"r0c1");
    EXPECT_EQ(view.Cell(0, 0), L"r1c0");
    EXPECT_EQ(view.ColumnWidth(0), 120);
}

TEST_F(StringGridTest, WithoutFixedRowsRowZeroIsAnOrdinaryRow)
{
    grid.SetSource(&source);
    source.rows = 1;
    source.fixed = 0;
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

}  // namespace
