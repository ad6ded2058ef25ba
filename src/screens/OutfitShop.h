#pragma once
#include <vector>

#include "core/Component.h"

namespace platform {
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class PlayerCustomization;

// The menu's wardrobe: leafs through one category's items on the figure (shown through the
// figure's PlayerCustomization, nothing saved), and wears the item shown: an owned item is
// selected, another is bought for its price first. Leaving the screen shows the saved look again.
class OutfitShop : public platform::Component {
  public:
    enum Category { Pent = 0, Shirt = 1, Hairs = 2, Feet = 3 };

    PlayerCustomization* look = nullptr;
    // Coins per item, one list per category in the order above; item 0 is every student's own.
    std::vector<int> pentPrices;
    std::vector<int> shirtPrices;
    std::vector<int> hairsPrices;
    std::vector<int> feetPrices;
    platform::Text* _PriceText = nullptr;

    // 0 trousers, 1 shirts, 2 hairstyles, 3 shoes; other numbers are ignored.
    void SelectCategory(int category);
    void NextItem();
    void PreviousItem();
    // Wears the item shown, buying it first when it is not owned and the coins allow.
    void BuyOrWear();
    int ShownItem() const { return shown_[category_]; }
    int CurrentCategory() const { return category_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<OutfitShop>& t);

  private:
    const std::vector<int>& Prices() const;
    int ItemCount() const;
    bool Owned(int item) const;
    void Show(int item);
    void Refresh();

    int category_ = Shirt;
    int shown_[4] = {};
};

}  // namespace game
