// The page's side is Module.numlabPictures (web/pictures.js): take(name, values, module), where
// values is a copy of the doubles and module the running program, whose exported functions the
// page may call while it draws (the program is waiting in this call, not suspended).
#include <emscripten.h>

#include "page_data.hpp"

namespace {

// clang-format off
EM_JS(void, page_take_values, (const char* name, std::size_t name_length, const double* values,
                               std::size_t count), {
    if (!Module.numlabPictures) return;
    const first = values / Float64Array.BYTES_PER_ELEMENT;
    Module.numlabPictures.take(UTF8ToString(name, name_length),
                               HEAPF64.slice(first, first + count), Module);
});

EM_JS(bool, page_has_pictures, (), {
    return !!Module.numlabPictures;
});
// clang-format on

}  // namespace

namespace console {

void hand_to_page(std::string_view name, std::span<const double> values) {
    page_take_values(name.data(), name.size(), values.data(), values.size());
}

bool page_takes_values() {
    return page_has_pictures();
}

}  // namespace console
