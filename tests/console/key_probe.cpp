// A tiny program around wait_for_key for the terminal tests: it reads one word from standard
// input, waits for a key and prints what it got. After the word "ahead" it reads one more word
// once the key has come, to show that the wait left standard input alone.
#include "console.hpp"

int main() {
    console::Word word;
    console::write_text("word? ");
    if (!console::read_word(word)) {
        return 2;
    }
    console::write_text("word=");
    console::write_text(word.view());
    console::end_line();
    console::write_text("waiting");
    console::end_line();
    const int code = console::wait_for_key();
    console::write_text("key=");
    console::write_int(code);
    console::end_line();
    if (code == 0) {
        console::write_text("ext=");
        console::write_int(console::wait_for_key());
        console::end_line();
    }
    if (word.view() == "ahead" && console::read_word(word)) {
        console::write_text("next=");
        console::write_text(word.view());
        console::end_line();
    }
    return code;
}
