// harvest-author: the game's authoring tool (see tools/Author.h for the commands).
#include "tools/Author.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return HarvestAuthor::Run(args, std::cout, std::cerr);
}
