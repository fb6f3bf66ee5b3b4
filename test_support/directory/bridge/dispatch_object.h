#pragma once
// A scriptable COM object with named methods, late bound only (IDispatch
// without type information). Script engines call it by name, and a method
// that fails reaches the script as Err.Number and Err.Description.

#include <windows.h>
#include <oleauto.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace directory_bridge {

// A method's failure, as the script sees it.
struct ScriptError {
    HRESULT number;
    std::wstring description;
};

// COM interfaces have no virtual destructor: a COM object deletes itself in
// Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DispatchObject : public IDispatch {
public:
    struct Method {
        const wchar_t* name;
        DISPID id;
        unsigned arguments;
    };

    explicit DispatchObject(std::span<const Method> methods) : methods_(methods) {}
    virtual ~DispatchObject() = default;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

protected:
    // Runs method `id` with its arguments in the script's order and puts its
    // value, if any, into `result` (VT_EMPTY on entry). Throws ScriptError.
    virtual void Call(DISPID id, std::span<const VARIANT* const> arguments, VARIANT& result) = 0;

private:
    std::span<const Method> methods_;
    LONG references_ = 1;
};
#pragma GCC diagnostic pop

// An argument as text or number, converted as the script engine would.
std::wstring TextArgument(const VARIANT& argument);
long NumberArgument(const VARIANT& argument);

// An array argument (a script's Array(...)) as texts, one for each element.
std::vector<std::wstring> TextsArgument(const VARIANT& argument);

void SetText(VARIANT& result, std::wstring_view text);
// As the script engine's Array(...) holds texts: an array of variants.
void SetTexts(VARIANT& result, const std::vector<std::wstring>& texts);

}  // namespace directory_bridge
