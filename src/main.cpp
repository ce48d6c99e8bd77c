// dlist: builds a doubly linked list from typed numbers and shows it both ways.
#include <cstdio>
#include <iostream>

#include "console.h"
#include "dialogue.h"

int main()
{
    Dialogue(std::cin, std::cout, std::cerr).run();
    return consoleStatus(std::cin, stdin, std::cout, std::cerr);
}
