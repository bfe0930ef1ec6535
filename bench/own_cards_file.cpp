// Writes a generated cards.json for bench/startup.sh: tavorin_own_cards_file COUNT PATH.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "synthetic.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " COUNT PATH\n";
        return 2;
    }
    // A COUNT that does not begin with a number is read as 0, which gives a file with no cards.
    const std::string text = tavorin::bench::own_cards_of(std::strtoull(argv[1], nullptr, 10));
    // Binary mode keeps the generated bytes as they are.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
}
