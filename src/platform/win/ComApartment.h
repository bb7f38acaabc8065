#pragma once

#include <objbase.h>

#include <memory>

namespace pagebell {

// COM for the shell's objects on this thread, for as long as the object lives. A thread that
// already joined the multithreaded apartment keeps it: the shell's objects work there too.
class ComApartment {
public:
    ComApartment()
        : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

template <typename Interface> struct ComRelease {
    void operator()(Interface* object) const { object->Release(); }
};

// A COM object released with its owner.
template <typename Interface> using ComPtr = std::unique_ptr<Interface, ComRelease<Interface>>;

} // namespace pagebell
