// Runs the dlist that the parent project built on a short session.
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("printf '1 2\\n-1\\nx\\n' | '") + DLIST_PROGRAM + "'";
    return std::system(command.c_str()) == 0 ? 0 : 1;
}
