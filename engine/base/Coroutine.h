#pragma once
// Picks the coroutine header the toolchain has: <coroutine> with g++ 12 and libstdc++, the
// experimental one with the browser build's clang 14 and libc++ 13. Engine code spells the
// types through `engine::coro`.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::coro
#else
#error "No coroutine support in this standard library"
#endif
