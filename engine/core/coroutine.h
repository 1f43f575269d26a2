#pragma once
// The standard coroutine types as sky::co: <coroutine> where the standard library has it, the
// Coroutines TS header where it does not yet (libc++ 13, the browser build's).
#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sky::co
#else
#include <experimental/coroutine>
namespace sky::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sky::co
#endif
