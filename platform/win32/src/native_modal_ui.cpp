/*
 * Carries out the requests with MessageBoxW and GetOpenFileNameW, converting UTF-8 to wide text on
 * the way in and the chosen path back on the way out.
 */
#include "native_modal_ui.h"

#include <commdlg.h>

#include "rtl/wide_text.h"

namespace win32 {

void NativeModalUi::ShowMessage(const MessageRequest& request)
{
    const UINT icon = request.kind == MessageKind::Error     ? MB_ICONERROR
                      : request.kind == MessageKind::Warning ? MB_ICONWARNING
                                                             : 0;
    MessageBoxW(request.owner, rtl::Utf8ToWide(request.text).c_str(), rtl::Utf8ToWide(request.title).c_str(),
                MB_OK | icon);
}

std::optional<std::string> NativeModalUi::OpenFile(const OpenFileRequest& request)
{
    // The dialog structure only points to these strings, so they are locals that outlive the call.
    const std::wstring filter = WindowsFileFilter(request.filter);
    const std::wstring initialDir = rtl::Utf8ToWide(request.initialDir);
    // All zeros, so the dialog starts with no file name filled in.
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = request.owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // Cancelling and a dialog error both end here, without a path.
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    // Cuts the buffer at the terminator; otherwise all 32768 characters would be converted.
    path.resize(path.find(L'\0'));
    return rtl::WideToUtf8(path);
}

}  // namespace win32
