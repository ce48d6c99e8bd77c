// Uses dlist's list from another project's program.
#include <iostream>

#include "list.h"

int main()
{
    dlist::List list;
    list.addToTail(1);
    list.addToTail(2);
    list.print(std::cout);
    return std::cout ? 0 : 1;
}
