// Both programs' windows where the system runs at 144 DPI (a Wine prefix set
// to it): a caption grows no more than the layout around it, so its margins
// are at least those at 96 DPI, scaled. Each window is measured as it opens
// at 144 DPI and again after a move to a 96-DPI monitor.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "quindle/app/tform1.h"
#include "rtl/wide_text.h"
#include "velmora/app/fmain.h"
#include "win32/dpi.h"
#include "win32/form.h"
#include "win32/unique_handles.h"
#include "win32_testing/gui_test.h"

namespace {

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    return rtl::Utf8ToWide(win32::WindowText(window));
}

// How wide the window's caption is in the font it paints with.
int CaptionWidth(HWND window)
{
    const std::wstring text = TextOf(window);
    const win32::ScreenDc screen;
    const win32::SelectedObject font(screen.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A label's room on its right: from the end of its text to the nearest
// control right of it on the same line.
int RoomAfterLabel(HWND label)
{
    const win32::Bounds bounds = win32_testing::BoundsInParent(label);
    int next = INT_MAX;
    for (HWND sibling = GetWindow(GetParent(label), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const win32::Bounds other = win32_testing::BoundsInParent(sibling);
        const bool sameLine = other.top < bounds.top + bounds.height && bounds.top < other.top + other.height;
        if (sibling != label && sameLine && other.left > bounds.left) next = std::min(next, other.left);
    }
    return next - (bounds.left + CaptionWidth(label));
}

struct Measure {
    int captionWidth;
    int roomAfterLabel;  // labels only
};

// Every caption of a button or label of `form`, by its text.
std::map<std::wstring, Measure> Captions(const win32::Form& form)
{
    std::map<std::wstring, Measure> captions;
    for (const HWND child : win32_testing::ChildWindows(form.Handle())) {
        const std::wstring kind = ClassOf(child);
        const bool label = kind == L"Static";
        if ((!label && kind != L"Button") || TextOf(child).empty()) continue;
        captions[TextOf(child)] = {CaptionWidth(child), label ? RoomAfterLabel(child) : 0};
    }
    return captions;
}

class LayoutAt144Dpi : public win32_testing::GuiTest {
protected:
    void SetUp() override { ASSERT_EQ(GetDpiForSystem(), 144u) << "the prefix is not set to 144 DPI"; }

    static void ExpectMarginsOfDesign(const win32::Form& form)
    {
        ASSERT_EQ(GetDpiForWindow(form.Handle()), 144u);
        const std::map<std::wstring, Measure> at144 = Captions(form);
        win32_testing::ChangeDpi(form.Handle(), 96);
        const std::map<std::wstring, Measure> at96 = Captions(form);
        ASSERT_FALSE(at144.empty());
        for (const auto& [text, measure] : at144) {
            const Measure& design = at96.at(text);
            const std::string name = rtl::WideToUtf8(text);
            EXPECT_LE(measure.captionWidth * 96, design.captionWidth * 144)
                << name << ": " << measure.captionWidth << " pixels at 144 DPI, " << design.captionWidth << " at 96";
            EXPECT_GE(measure.roomAfterLabel, win32::Scale(design.roomAfterLabel, 144))
                << name << ": " << measure.roomAfterLabel << " pixels after it at 144 DPI, " << design.roomAfterLabel
                << " at 96";
        }
    }
};

TEST_F(LayoutAt144Dpi, VelmorasCaptionsKeepTheirMargins)
{
    const velmora::Tfmain form;
    ExpectMarginsOfDesign(form);
}

TEST_F(LayoutAt144Dpi, QuindlesCaptionsKeepTheirMargins)
{
    const quindle::TForm1 form(rtl::CommandLine({"quindle.exe"}));
    ExpectMarginsOfDesign(form);
}

}  // namespace
