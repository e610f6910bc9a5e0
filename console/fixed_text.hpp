// Text of a bounded length in a fixed array, for the lines, cells and words the programs build
// without allocating.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace console {

template <std::size_t Capacity>
class FixedText {
  public:
    static constexpr std::size_t capacity = Capacity;

    // Appends as much of the text as fits. False, with the text marked as cut, when some of it
    // did not fit.
    bool append(std::string_view text) {
        const std::size_t taken = std::min(text.size(), Capacity - length_);
        text.copy(chars_.data() + length_, taken);
        length_ += taken;
        cut_ = cut_ || taken < text.size();
        return !cut_;
    }

    void clear() {
        length_ = 0;
        cut_ = false;
    }

    std::string_view view() const { return {chars_.data(), length_}; }
    // True once an append did not fit: the text holds only its beginning.
    bool cut() const { return cut_; }

  private:
    std::array<char, Capacity> chars_{};
    std::size_t length_ = 0;
    bool cut_ = false;
};

}  // namespace console
