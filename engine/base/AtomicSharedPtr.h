#pragma once
// An atomically replaceable shared_ptr. libstdc++ 12 has std::atomic<std::shared_ptr<T>>;
// libc++ 13 (the browser build) has only the free functions std::atomic_load and
// std::atomic_compare_exchange_strong on a plain shared_ptr. Both spellings sit behind
// Load / CompareExchange.
#include <atomic>
#include <memory>

namespace engine {

template <class T> class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : _value(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    std::shared_ptr<T> Load() const {
#if defined(__cpp_lib_atomic_shared_ptr)
        return _value.load(std::memory_order_acquire);
#else
        return std::atomic_load_explicit(&_value, std::memory_order_acquire);
#endif
    }

    // Replaces the value with `desired` if it still equals `expected`; otherwise loads the
    // current value into `expected` and returns false, so the caller can retry.
    bool CompareExchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
#if defined(__cpp_lib_atomic_shared_ptr)
        return _value.compare_exchange_strong(expected, std::move(desired), std::memory_order_acq_rel,
                                              std::memory_order_acquire);
#else
        return std::atomic_compare_exchange_strong_explicit(
            &_value, &expected, std::move(desired), std::memory_order_acq_rel, std::memory_order_acquire);
#endif
    }

private:
#if defined(__cpp_lib_atomic_shared_ptr)
    std::atomic<std::shared_ptr<T>> _value;
#else
    std::shared_ptr<T> _value;
#endif
};

} // namespace engine
