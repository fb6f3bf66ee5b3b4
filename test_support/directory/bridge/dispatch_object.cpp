/*
 * Implements late-bound IDispatch over a table of methods and converts between VARIANTs and C++
 * values. A script engine first turns a name into an id with GetIDsOfNames, then passes that id to
 * Invoke, which checks it against the table, puts the arguments in script order and hands over to
 * the derived class's Call. A ScriptError thrown from Call or from the conversion helpers becomes
 * a COM exception here. The helpers at the end are what the derived classes use to read arguments
 * and fill results.
 */
#include "dispatch_object.h"

#include <vector>

namespace directory_bridge {

namespace {

// An argument converted to `type`, by reference or not.
VARIANT Converted(const VARIANT& argument, VARTYPE type)
{
    // VariantChangeType clears its target before writing, so the target must be initialised. The
    // caller owns what comes back and has to clear it if the type holds memory, as VT_BSTR does.
    VARIANT converted;
    VariantInit(&converted);
    if (const HRESULT result = VariantChangeType(&converted, const_cast<VARIANT*>(&argument), 0, type);
        FAILED(result))
        throw ScriptError{DISP_E_TYPEMISMATCH, L"Typen unverträglich"};
    return converted;
}

}  // namespace

HRESULT DispatchObject::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG DispatchObject::Release()
{
    // The count is kept in a local because references_ is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (count == 0) return S_OK;
    ids[0] = DISPID_UNKNOWN;
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;  // no named arguments
    // Names match without regard to case, as VBScript's do: "setinfo" finds "SetInfo".
    for (const Method& method : methods_)
        if (_wcsicmp(method.name, names[0]) == 0) ids[0] = method.id;
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                               EXCEPINFO* exception, UINT*)
{
    const Method* called = nullptr;
    for (const Method& method : methods_)
        if (method.id == id) called = &method;
    if (!called) return DISP_E_MEMBERNOTFOUND;
    if (parameters->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (parameters->cArgs != called->arguments) return DISP_E_BADPARAMCOUNT;

    // The engine passes the arguments last first.
    std::vector<const VARIANT*> arguments;
    // For a call Put "a", "b" the engine sends rgvarg[0] = "b" and rgvarg[1] = "a"; counting down
    // from 2 yields "a", "b". Only pointers are kept, as the engine owns the arguments for the
    // length of the call.
    for (UINT i = parameters->cArgs; i > 0; --i) arguments.push_back(&parameters->rgvarg[i - 1]);
    VARIANT value;
    VariantInit(&value);
    try {
        Call(id, arguments, value);
    } catch (const ScriptError& error) {
        // Call may have filled part of the result before it threw.
        VariantClear(&value);
        if (!exception) return error.number;
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"Verzeichnis");
        // The strings in EXCEPINFO pass to the caller, which frees them.
        exception->bstrDescription = SysAllocString(error.description.c_str());
        exception->scode = error.number;
        return DISP_E_EXCEPTION;
    }
    // Ownership of the value moves to the caller. When the caller wants no result, it is cleared
    // here so that a returned string or object is released.
    if (result)
        *result = value;
    else
        VariantClear(&value);
    return S_OK;
}

std::wstring TextArgument(const VARIANT& argument)
{
    VARIANT text = Converted(argument, VT_BSTR);
    // Takes the length from the BSTR, so text with embedded null characters comes through whole.
    std::wstring value(V_BSTR(&text), SysStringLen(V_BSTR(&text)));
    VariantClear(&text);
    return value;
}

long NumberArgument(const VARIANT& argument)
{
    // A VT_I4 holds no memory, so nothing needs clearing.
    const VARIANT number = Converted(argument, VT_I4);
    return V_I4(&number);
}

std::vector<std::wstring> TextsArgument(const VARIANT& argument)
{
    const VARIANT* array = &argument;
    // A script variable arrives as a reference to a variant, which is followed once to reach the
    // array itself.
    if (V_VT(array) == (VT_BYREF | VT_VARIANT)) array = V_VARIANTREF(array);
    if ((V_VT(array) & ~VT_BYREF) != (VT_ARRAY | VT_VARIANT))
        throw ScriptError{DISP_E_TYPEMISMATCH, L"Typen unvertr\u00e4glich"};
    SAFEARRAY* elements = V_VT(array) & VT_BYREF ? *V_ARRAYREF(array) : V_ARRAY(array);
    // These defaults describe an empty range, so the loop does not run if the bounds cannot be
    // read.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(elements, 1, &lower);
    SafeArrayGetUBound(elements, 1, &upper);
    std::vector<std::wstring> texts;
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        SafeArrayGetElement(elements, &i, &element);
        texts.push_back(TextArgument(element));
        VariantClear(&element);
    }
    return texts;
}

void SetText(VARIANT& result, std::wstring_view text)
{
    // Overwrites without clearing, so the target must not own anything yet; SetTexts relies on
    // this and passes an uninitialised variant.
    V_VT(&result) = VT_BSTR;
    V_BSTR(&result) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetTexts(VARIANT& result, const std::vector<std::wstring>& texts)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(texts.size()));
    for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
        VARIANT element;
        SetText(element, texts[static_cast<std::size_t>(i)]);
        // The array stores its own copy of the element, so the local one is cleared afterwards.
        SafeArrayPutElement(array, &i, &element);
        VariantClear(&element);
    }
    V_VT(&result) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&result) = array;
}

}  // namespace directory_bridge
