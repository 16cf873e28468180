// Reference counting of toolkit objects: a new object holds one reference;
// forget() releases one and deletes the object with the last.
#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI {

class CBaseObject {
public:
    CBaseObject() = default;
    // A copy is a new object with its own single reference.
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++nbReference; }
    void forget() {
        if (--nbReference == 0) delete this;
    }
    int32_t getNbReference() const { return nbReference; }

private:
    int32_t nbReference{1};
};

template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    SharedPointer(std::nullptr_t) {}
    // Takes a reference of its own.
    explicit SharedPointer(T* p, bool rememberIt = true) : ptr(p) {
        if (ptr && rememberIt) ptr->remember();
    }
    SharedPointer(const SharedPointer& o) : ptr(o.ptr) {
        if (ptr) ptr->remember();
    }
    SharedPointer(SharedPointer&& o) noexcept : ptr(std::exchange(o.ptr, nullptr)) {}
    template <class U>
    SharedPointer(const SharedPointer<U>& o) : ptr(o.get()) {
        if (ptr) ptr->remember();
    }
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(const SharedPointer& o) {
        if (o.ptr) o.ptr->remember();
        reset();
        ptr = o.ptr;
        return *this;
    }
    SharedPointer& operator=(SharedPointer&& o) noexcept {
        if (this != &o) {
            reset();
            ptr = std::exchange(o.ptr, nullptr);
        }
        return *this;
    }
    SharedPointer& operator=(T* p) { return *this = SharedPointer(p); }

    void reset() {
        if (ptr) std::exchange(ptr, nullptr)->forget();
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    T* ptr{nullptr};
};

// Adopts the reference a freshly created object already holds.
template <class T>
SharedPointer<T> owned(T* p) {
    return SharedPointer<T>(p, false);
}

template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args) {
    return owned(new T(std::forward<Args>(args)...));
}

}  // namespace VSTGUI
