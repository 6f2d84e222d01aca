#pragma once
// InplaceFunction: a std::function with room inside it for the callable, so that storing a
// lambda allocates nothing. Tweens, routines and game code keep their callbacks in it:
//
//     engine::Callback done = [self = engine::ObjectRef<Arm>(this), step] { self->Next(step); };
//
// A callable is kept inline when it fits in Capacity bytes, is aligned to at most a pointer
// and moves without throwing; the game's captures (a few pointers, object refs, numbers, even
// a std::function) all do. A larger one still works but is put on the heap: a static_assert on
// InplaceFunction<...>::FITS_INLINE<F> makes that a compile error where it matters.
//
// Like std::function: copyable (when the callable is; copying one that is not asserts),
// empty after being moved from, and a call through a const object calls the stored callable
// as non-const. Made from an empty std::function or a null function pointer, it is empty.
//
// InplaceFunction DOES NOT throw on an empty call: calling an empty one is a programming error
// (asserted). It is not thread-safe, like the values it stores.
#include "engine/base/Assert.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48> class InplaceFunction;

template <class R, class... Args, std::size_t Capacity> class InplaceFunction<R(Args...), Capacity> {
public:
    template <class F>
    static constexpr bool
        FITS_INLINE = sizeof(F) <= Capacity &&
                      alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>)
        InplaceFunction(F&& f) { // NOLINT: implicit, like std::function
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) {
                return; // an empty std::function or a null pointer stays empty
            }
        }
        Put<D, FITS_INLINE<D>>(*this, std::forward<F>(f));
    }

    InplaceFunction(const InplaceFunction& other) {
        if (other._manage) {
            other._manage(Op::Copy, const_cast<InplaceFunction&>(other), *this);
        }
    }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    ~InplaceFunction() { Reset(); }

    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            InplaceFunction copy(other);
            Reset();
            MoveFrom(copy);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    explicit operator bool() const noexcept { return _invoke != nullptr; }

    R operator()(Args... args) const {
        ENGINE_ASSERT(_invoke, "called an empty InplaceFunction");
        return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (_manage) {
            _manage(Op::Destroy, *this, *this);
        }
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    enum class Op { Copy, Move, Destroy }; // Copy/Move: from the first into the (empty) second
    using Invoke = R (*)(void* storage, Args&&... args);
    using Manage = void (*)(Op op, InplaceFunction& from, InplaceFunction& to);

    void MoveFrom(InplaceFunction& other) noexcept {
        if (other._manage) {
            other._manage(Op::Move, other, *this);
            other._invoke = nullptr;
            other._manage = nullptr;
        }
    }

    // The callable D, kept in the storage itself (Inline) or on the heap behind a pointer there.
    template <class D, bool Inline> static D& Get(void* storage) {
        if constexpr (Inline) {
            return *std::launder(static_cast<D*>(storage));
        } else {
            return **static_cast<D**>(storage);
        }
    }
    template <class D, bool Inline, class F> static void Put(InplaceFunction& to, F&& f) {
        if constexpr (Inline) {
            ::new (static_cast<void*>(to._storage)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(to._storage) = new D(std::forward<F>(f));
        }
        to._invoke = &InvokeAs<D, Inline>;
        to._manage = &ManageAs<D, Inline>;
    }

    template <class D, bool Inline> static R InvokeAs(void* storage, Args&&... args) {
        return Get<D, Inline>(storage)(std::forward<Args>(args)...);
    }

    template <class D, bool Inline> static void ManageAs(Op op, InplaceFunction& from, InplaceFunction& to) {
        switch (op) {
        case Op::Copy:
            if constexpr (std::is_copy_constructible_v<D>) {
                Put<D, Inline>(to, Get<D, Inline>(from._storage));
            } else {
                ENGINE_ASSERT(false, "copied an InplaceFunction whose callable cannot be copied");
            }
            break;
        case Op::Move:
            if constexpr (Inline) {
                Put<D, Inline>(to, std::move(Get<D, Inline>(from._storage)));
                Get<D, Inline>(from._storage).~D();
            } else {
                *reinterpret_cast<D**>(to._storage) = *reinterpret_cast<D**>(from._storage);
                to._invoke = from._invoke;
                to._manage = from._manage;
            }
            break;
        case Op::Destroy:
            if constexpr (Inline) {
                Get<D, Inline>(from._storage).~D();
            } else {
                delete &Get<D, Inline>(from._storage);
            }
            break;
        }
    }

    alignas(void*) unsigned char _storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
};

// A callback of no arguments with room for the captures the game uses.
using Callback = InplaceFunction<void()>;

} // namespace engine
