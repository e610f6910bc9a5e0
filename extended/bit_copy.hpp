// std::bit_cast where the standard library has it. The libc++ of emscripten 3.1.6 (the web
// build) lacks it, although its compiler has the builtin the library would use.
#pragma once

#include <bit>
#include <type_traits>

namespace ext {

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_copy(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace ext
