// The dialogue written the plain way, to compare dlist with: std::cin >> for
// every read, operator<< for every value and std::endl for every listing line,
// over the same list. It handles the benchmark's sessions (decimal values, -1,
// then a character).
#include <iostream>

#include "list.h"

namespace {

// The two-way listing, one operator<< per value and std::endl per line.
void print(const dlist::List& list)
{
    const dlist::Node* node = list.firstNode();
    if (node == nullptr) {
        return;
    }
    std::cout << "---List looking from the head-------\n";
    for (; node->next != nullptr; node = node->next) {
        std::cout << node->value << ", ";
    }
    std::cout << node->value << std::endl;
    std::cout << "---List looking from the tail-------\n";
    for (; node->prev != nullptr; node = node->prev) {
        std::cout << node->value << ", ";
    }
    std::cout << node->value << std::endl;
}

}  // namespace

int main()
{
    const char* const separator = "\n\n***************************************************\n";
    dlist::List list;
    std::cout << "Begin\n";
    int value = 0;
    while (value != -1) {
        std::cout << "Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n";
        std::cout << "......";
        if (!(std::cin >> value)) {
            value = -1;
        }
        if (value != -1 && value != -2) {
            list.addToTail(value);
        }
        if (value == -2) {
            list.deleteFromHead();
        }
        std::cout << "\n\nThe list contents now: \n";
        print(list);
        std::cout << separator;
    }
    std::cout << separator << "And now the list contents: \n";
    print(list);
    std::cout << "\n\nInput any symbol and press'ENTER' to escape...\n";
    char symbol = 0;
    std::cin >> symbol;
}
