#pragma once
#include <string>
#include <vector>

#include "reflect/Authored.h"

namespace game {

// What the in-game online shop sells. A product's name is also the key of its ownership and what
// a shopping list asks for.
struct Product {
    std::string name;  // also the key its ownership is stored under, so never translated
    platform::AssetPath sprite;
    int price = 0;
    std::string title = {};  // the name shown, a key of the string tables; the name when left out
    const std::string& Shown() const { return title.empty() ? name : title; }
    static void Describe(platform::TypeBuilder<Product>& t);
};

// The shop's catalogue: a data asset with one list per category.
struct OnlineShopInventory {
    std::vector<Product> dressesList;
    std::vector<Product> lunchesList;
    std::vector<Product> giftsList;

    static void Describe(platform::TypeBuilder<OnlineShopInventory>& t);
    // Every product names a picture that exists under content/ (prices are checked as they are read).
    static void AfterRead(OnlineShopInventory& inventory, const platform::AssetLocation& where);
};

}  // namespace game
