#include <iostream>

#include "game/ComponentTypes.h"

int main() {
    game::RegisterComponentTypes();
    std::cout << "campus: runner not built yet\n";
    return 0;
}
