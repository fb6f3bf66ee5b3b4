// The bridge as an in-process COM server: its class factory, and its entry
// in the registry of the Wine prefix, so that a script's CreateObject finds it.

#include <windows.h>
#include <olectl.h>

#include <string>

#include "directory_object.h"

namespace {

// {80C7548F-4888-4552-B250-8BF7B4F78F47}
constexpr CLSID kClsid = {0x80c7548f, 0x4888, 0x4552, {0xb2, 0x50, 0x8b, 0xf7, 0xb4, 0xf7, 0x8f, 0x47}};
// The text form of kClsid. Registration writes this one and DllGetClassObject compares the binary
// one, so both must change together.
constexpr wchar_t kClsidText[] = L"{80C7548F-4888-4552-B250-8BF7B4F78F47}";
constexpr wchar_t kProgId[] = L"Standort.Verzeichnis";

// Set when the DLL is loaded and needed by DllRegisterServer: with a null handle
// GetModuleFileNameW would give the path of the host program instead of this DLL.
HMODULE module = nullptr;

// Never deleted, so that COM's interface without a virtual destructor is safe.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            // Needs no AddRef, since the factory's counts are constants.
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One factory for the module's lifetime, never freed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* directory = new directory_bridge::DirectoryObject;
        // The new object starts with one reference and a successful QueryInterface adds the
        // caller's, making two. The Release below drops the first, which leaves the caller as sole
        // owner, or deletes the object if the interface was refused.
        const HRESULT result = directory->QueryInterface(iid, object);
        directory->Release();
        return result;
    }
    // There is no lock to count, because DllCanUnloadNow refuses in any case.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
#pragma GCC diagnostic pop

ClassFactory factory;

bool SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    // The size is in bytes and includes the terminating null: the 20 characters of kProgId give
    // (20 + 1) * 2 = 42. A null name sets the key's default value, and missing keys are created.
    return RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) module = instance;
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!IsEqualCLSID(clsid, kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

// The bridge stays loaded while the script engine runs.
HRESULT WINAPI DllCanUnloadNow()
{
    return S_FALSE;
}

HRESULT WINAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A return value equal to the buffer size means that the path was cut off, and a truncated
    // path must not be registered.
    if (length == 0 || length == MAX_PATH) return SELFREG_E_CLASS;
    const std::wstring classKey = std::wstring(L"Software\\Classes\\CLSID\\") + kClsidText;
    const std::wstring progIdKey = std::wstring(L"Software\\Classes\\") + kProgId;
    // Stops at the first failure and leaves the values already written in place. The link from the
    // ProgID to the class comes last, so CreateObject finds the name only once the class entry is
    // complete.
    const bool registered = SetValue(classKey + L"\\InprocServer32", nullptr, path) &&
                            SetValue(classKey + L"\\InprocServer32", L"ThreadingModel", L"Both") &&
                            SetValue(classKey + L"\\ProgID", nullptr, kProgId) &&
                            SetValue(progIdKey + L"\\CLSID", nullptr, kClsidText);
    return registered ? S_OK : SELFREG_E_CLASS;
}

HRESULT WINAPI DllUnregisterServer()
{
    // The results are ignored, so unregistering also succeeds when the keys are not there.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\CLSID\\") + kClsidText).c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"Software\\Classes\\") + kProgId).c_str());
    return S_OK;
}

}  // extern "C"
