// dlist: builds a doubly linked list from typed numbers and shows it both ways.
#include <cstdlib>
#include <iostream>

#include "dialogue.h"

int main()
{
    Dialogue(std::cin, std::cout, std::cerr).run();
    if (!std::cout.flush()) {
        std::cerr << "dlist: the output could not be written\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
