#!/usr/bin/env python3
"""Lays out the HUD's online shop (content/prefabs/online_shop.json) on the 1280x720 reference canvas:
the category tabs, one slot per catalogue product, the shopping list, the message box and the
get-coins panel with its video packs. Run it after changing the catalogue's size, then
`campus fmt content/prefabs/online_shop.json`."""
import json
import pathlib

from ui_kit import BLUE, DARK, DIM, GREY, ORANGE, PANEL, WHITE, box, button, call, label, notice, obj, text, write

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE.parent / "prefabs" / "online_shop.json"
CATALOGUE = json.loads("".join(l for l in (HERE.parent / "shop" / "catalogue.json").read_text(encoding="utf-8").splitlines(True)
                               if not l.lstrip().startswith("//")))
CATEGORIES = [("Dresses", "dresses", "服装"), ("Lunches", "lunches", "午餐"), ("Gifts", "gifts", "礼物")]
SHOP = "OnlinePurchasing"


def shop_call(method, arg=None):
    return call(".", method, arg, "OnlineShop")


def video_button(b):
    """A button that shows a video carries the film icon, its caption kept clear of it."""
    b["children"][0]["components"][0] = {"type": "UiLayout", "position": [20, 0], "size": [-40, 0]}
    b["children"].insert(0, obj("Film", [box([12, 0], [32, 32], [0, 0.5], [0, 0.5]),
                                         {"type": "Image", "sprite": "pictures/film.png"}]))
    return b


def category_panel(key, products, index):
    slots = []
    for i, _ in enumerate(products):
        x = -240 + i * 240
        slots.append(obj(f"Item{i}", [box([x, 0], [220, 260])], [
            obj("Back", [{"type": "UiLayout"}, {"type": "Image", "color": GREY}]),
            obj("Image", [box([0, -70], [96, 96]), {"type": "Image"}]),
            obj("Name", [box([0, 10], [200, 40]), text("", 24)]),
            obj("Price", [box([0, 46], [200, 32]), text("", 22)]),
            button("BuyBtn", [0, 96], [160, 64], "购买", [shop_call("BuyProduct", i)], ORANGE),
        ]))
    return obj(f"{key}Panel", [box([170, 45], [740, 300])], slots, active=index == 0)


def main():
    tabs, panels = [], []
    for i, (key, _, caption) in enumerate(CATEGORIES):
        show = [call(f"./Panel/{k}Panel", "SetActive", k == key) for k, _, _ in CATEGORIES]
        tabs.append(button(f"{key}Tab", [-180 + i * 180, 0], [160, 64], caption,
                           [shop_call("SelectProductToPurchase", i)] + show))
    for i, (key, field, _) in enumerate(CATEGORIES):
        panels.append(category_panel(key, CATALOGUE[f"{field}List"], i))
    rows = [obj(f"Row{i}", [box([-470, -100 + i * 72], [260, 64])], [
        obj("Image", [box([-100, 0], [56, 56]), {"type": "Image", "color": [1, 1, 1, 0]}]),
        obj("Text", [box([30, 0], [190, 56]), text("", 22, DARK, "Left")])]) for i in range(4)]

    packs = [("Single", 1, "看视频 +1000"), ("Pack1", 2, "看 2 个视频 +3000"), ("Pack2", 5, "看 3 个视频 +5000"),
             ("Pack3", 6, "看 4 个视频 +10000")]
    pack_rows = []
    for i, (name, kind, caption) in enumerate(packs):
        y = -96 + i * 80
        pack_rows.append(video_button(button(f"{name}Btn", [-60, y], [360, 64], caption,
                                             [call("./BuyCoinsPanel", "WatchVideoForCoins", kind, "OnlineSelling")],
                                             ORANGE, 24)))
        if name != "Single":
            pack_rows.append(obj(f"{name}Count", [box([200, y], [120, 56]), text("0/" + str(i + 1), 26)]))
    coins_panel = obj("BuyCoinsPanel", [{"type": "UiLayout"}, {"type": "Image", "color": DIM}, {
        "type": "OnlineSelling", "_CoinsText": "./BuyCoinsPanel/Panel/Coins",
        "videoCounterTexts": [f"./BuyCoinsPanel/Panel/{p}Count" for p in ("Pack1", "Pack2", "Pack3")],
        "watchVideosPanel": "./BuyCoinsPanel/Panel"}], [
        obj("Panel", [box([0, -30], [620, 480]), {"type": "Image", "color": PANEL}], [
            obj("Title", [box([0, -204], [560, 64]), text("获取金币", 40)]),
            obj("Coins", [box([0, -150], [400, 40]), text("", 26)]),
        ] + pack_rows + [button("CloseBtn", [0, 208], [200, 64], "关闭", [call("./BuyCoinsPanel", "SetActive", False)])]),
    ], active=False)

    shop = obj(SHOP, [{"type": "UiLayer", "layer": "Modal"}, {"type": "UiLayout"}, {"type": "Image", "color": DIM}, {
        "type": "OnlineShop", "_Inventory": "shop/catalogue.json",
        "listItemsNamesText": [f"./Panel/List/Row{i}/Text" for i in range(4)],
        "listItemsImages": [f"./Panel/List/Row{i}/Image" for i in range(4)],
        "itemAlreadyUnlockedMsg": "./Panel/Message", "_BuyCoinsPanel": "./BuyCoinsPanel",
        "_CoinsText": "./Panel/Coins",
        **{f"{field}{part}": [f"./Panel/{key}Panel/Item{i}/{slot}" for i in range(len(CATALOGUE[f'{field}List']))]
           for key, field, _ in CATEGORIES for part, slot in (("Image", "Image"), ("NameText", "Name"), ("PriceText", "Price"))},
    }], [
        obj("Panel", [box([0, -50], [1180, 530]), {"type": "Image", "color": PANEL}], [
            obj("Header", [box([0, -235], [1180, 60]), {"type": "Image", "color": BLUE}], [
                obj("Title", [{"type": "UiLayout"}, text("网上商城", 36, WHITE)])]),
            obj("Coins", [box([420, -175], [200, 48]), text("", 28, DARK, "Right")]),
            obj("CoinIcon", [box([545, -175], [40, 40]), {"type": "Image", "sprite": "pictures/coin.png"}]),
            obj("Tabs", [box([170, -175], [560, 64])], tabs),
            obj("List", [box([0, 0], [1180, 530])], [
                obj("Title", [box([-470, -175], [260, 48]), text("购物清单", 28)])] + rows),
        ] + panels + [
            button("StoreBtn", [-470, 225], [220, 64], "获取金币", [shop_call("StoreBtnClicked")]),
            button("CloseBtn", [470, 225], [200, 64], "关闭", [call(".", "SetActive", False)]),
            notice("Message", [100, 225], [460, 72]),
        ]),
        coins_panel,
    ], active=False)
    write(OUT, "The HUD's online shop and its get-coins panel; laid out by content/art/lay_out_shop.py.",
          {"objects": [shop]})


if __name__ == "__main__":
    main()
