#!/usr/bin/env python3
"""Writes the four built-in colour lists colorlist/100.txt .. 103.txt: text in
the ANSI code page (GBK), fields separated by "|"; field 0 is the list's
name, every further field one colour entry:
  "#" + RRGGBB + name     a colour by its red, green and blue
  "@" + XX + name         system colour XX (hexadecimal)
  "0" + DDDD + name       a colour by its decimal value (four digits)
The manifest stores them through the substitution table.
Run from anywhere: python3 resources/tools/gen_colorlists.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# 常用颜色: everyday colours; black and maroon by their decimal values.
COMMON = [
    ("0", 0, "黑色"), ("#", "FFFFFF", "白色"), ("#", "808080", "灰色"), ("#", "C0C0C0", "银色"),
    ("#", "404040", "深灰"), ("#", "E0E0E0", "浅灰"), ("#", "FF0000", "红色"), ("0", 128, "栗色"),
    ("#", "FF8000", "橙色"), ("#", "FFFF00", "黄色"), ("#", "808000", "橄榄色"), ("#", "80FF00", "黄绿"),
    ("#", "00FF00", "绿色"), ("#", "008000", "深绿"), ("#", "00FF80", "春绿"), ("#", "00FFFF", "青色"),
    ("#", "008080", "蓝绿"), ("#", "0080FF", "天蓝"), ("#", "0000FF", "蓝色"), ("#", "000080", "海军蓝"),
    ("#", "8000FF", "紫罗兰"), ("#", "800080", "紫色"), ("#", "FF00FF", "洋红"), ("#", "FF0080", "玫红"),
    ("#", "FFC0CB", "粉红"), ("#", "A52A2A", "棕色"), ("#", "D2B48C", "茶色"), ("#", "F5DEB3", "小麦色"),
    ("#", "FFD700", "金色"), ("#", "FFFFF0", "象牙白"), ("#", "F5F5DC", "米色"), ("#", "E6E6FA", "薰衣草"),
    ("#", "87CEEB", "浅天蓝"), ("#", "40E0D0", "绿松石"), ("#", "FF7F50", "珊瑚色"), ("#", "FA8072", "鲑红"),
    ("#", "DC143C", "深红"), ("#", "4B0082", "靛青"), ("#", "2E8B57", "海绿"), ("#", "6B8E23", "草绿"),
]

# 系统颜色: the colours of the desktop's scheme, by system colour number.
SYSTEM = [
    (0x00, "滚动条"), (0x01, "桌面"), (0x02, "活动标题栏"), (0x03, "非活动标题栏"), (0x04, "菜单"),
    (0x05, "窗口"), (0x06, "窗口框架"), (0x07, "菜单文字"), (0x08, "窗口文字"), (0x09, "标题栏文字"),
    (0x0A, "活动边框"), (0x0B, "非活动边框"), (0x0C, "应用程序工作区"), (0x0D, "选定项目"),
    (0x0E, "选定项目文字"), (0x0F, "按钮表面"), (0x10, "按钮阴影"), (0x11, "灰色文字"), (0x12, "按钮文字"),
    (0x13, "非活动标题栏文字"), (0x14, "按钮高光"), (0x15, "三维深阴影"), (0x16, "三维亮色"),
    (0x17, "工具提示文字"), (0x18, "工具提示背景"), (0x1A, "热跟踪项目"), (0x1B, "活动标题栏渐变"),
    (0x1C, "非活动标题栏渐变"), (0x1D, "菜单高光"), (0x1E, "菜单栏"),
]

# 网页颜色: the named colours of web pages, by their names.
WEB = """AliceBlue F0F8FF|AntiqueWhite FAEBD7|Aqua 00FFFF|Aquamarine 7FFFD4|Azure F0FFFF|Beige F5F5DC|
Bisque FFE4C4|Black 000000|BlanchedAlmond FFEBCD|Blue 0000FF|BlueViolet 8A2BE2|Brown A52A2A|BurlyWood DEB887|
CadetBlue 5F9EA0|Chartreuse 7FFF00|Chocolate D2691E|Coral FF7F50|CornflowerBlue 6495ED|Cornsilk FFF8DC|
Crimson DC143C|Cyan 00FFFF|DarkBlue 00008B|DarkCyan 008B8B|DarkGoldenrod B8860B|DarkGray A9A9A9|
DarkGreen 006400|DarkKhaki BDB76B|DarkMagenta 8B008B|DarkOliveGreen 556B2F|DarkOrange FF8C00|
DarkOrchid 9932CC|DarkRed 8B0000|DarkSalmon E9967A|DarkSeaGreen 8FBC8F|DarkSlateBlue 483D8B|
DarkSlateGray 2F4F4F|DarkTurquoise 00CED1|DarkViolet 9400D3|DeepPink FF1493|DeepSkyBlue 00BFFF|
DimGray 696969|DodgerBlue 1E90FF|FireBrick B22222|FloralWhite FFFAF0|ForestGreen 228B22|Fuchsia FF00FF|
Gainsboro DCDCDC|GhostWhite F8F8FF|Gold FFD700|Goldenrod DAA520|Gray 808080|Green 008000|GreenYellow ADFF2F|
Honeydew F0FFF0|HotPink FF69B4|IndianRed CD5C5C|Indigo 4B0082|Ivory FFFFF0|Khaki F0E68C|Lavender E6E6FA|
LavenderBlush FFF0F5|LawnGreen 7CFC00|LemonChiffon FFFACD|LightBlue ADD8E6|LightCoral F08080|
LightCyan E0FFFF|LightGoldenrodYellow FAFAD2|LightGray D3D3D3|LightGreen 90EE90|LightPink FFB6C1|
LightSalmon FFA07A|LightSeaGreen 20B2AA|LightSkyBlue 87CEFA|LightSlateGray 778899|LightSteelBlue B0C4DE|
LightYellow FFFFE0|Lime 00FF00|LimeGreen 32CD32|Linen FAF0E6|Magenta FF00FF|Maroon 800000|
MediumAquamarine 66CDAA|MediumBlue 0000CD|MediumOrchid BA55D3|MediumPurple 9370DB|MediumSeaGreen 3CB371|
MediumSlateBlue 7B68EE|MediumSpringGreen 00FA9A|MediumTurquoise 48D1CC|MediumVioletRed C71585|
MidnightBlue 191970|MintCream F5FFFA|MistyRose FFE4E1|Moccasin FFE4B5|NavajoWhite FFDEAD|Navy 000080|
OldLace FDF5E6|Olive 808000|OliveDrab 6B8E23|Orange FFA500|OrangeRed FF4500|Orchid DA70D6|
PaleGoldenrod EEE8AA|PaleGreen 98FB98|PaleTurquoise AFEEEE|PaleVioletRed DB7093|PapayaWhip FFEFD5|
PeachPuff FFDAB9|Peru CD853F|Pink FFC0CB|Plum DDA0DD|PowderBlue B0E0E6|Purple 800080|Red FF0000|
RosyBrown BC8F8F|RoyalBlue 4169E1|SaddleBrown 8B4513|Salmon FA8072|SandyBrown F4A460|SeaGreen 2E8B57|
Seashell FFF5EE|Sienna A0522D|Silver C0C0C0|SkyBlue 87CEEB|SlateBlue 6A5ACD|SlateGray 708090|Snow FFFAFA|
SpringGreen 00FF7F|SteelBlue 4682B4|Tan D2B48C|Teal 008080|Thistle D8BFD8|Tomato FF6347|Turquoise 40E0D0|
Violet EE82EE|Wheat F5DEB3|White FFFFFF|WhiteSmoke F5F5F5|Yellow FFFF00|YellowGreen 9ACD32"""

# 中国传统色: traditional colour names with their usual values.
CHINESE = [
    ("FF4C00", "朱红"), ("FF2121", "大红"), ("F20C00", "石榴红"), ("C93756", "洋红"), ("9D2933", "胭脂"),
    ("FF4777", "海棠红"), ("F47983", "桃红"), ("DB5A6B", "绯红"), ("C3272B", "赤"), ("BE002F", "殷红"),
    ("FFA631", "杏黄"), ("FFB61E", "藤黄"), ("FAFF72", "鹅黄"), ("EACD76", "缃色"), ("C89B40", "雄黄"),
    ("FF7500", "橘红"), ("FFA400", "橙黄"), ("BCE672", "松花绿"), ("9ED900", "嫩绿"), ("0EB83A", "葱绿"),
    ("00BC12", "油绿"), ("0C8918", "绿沉"), ("1BD1A5", "碧色"), ("2ADD9C", "玉色"), ("7FECAD", "缥色"),
    ("44CEF6", "蓝"), ("177CB0", "靛青"), ("065279", "靛蓝"), ("1685A9", "石青"), ("4B5CC4", "宝蓝"),
    ("2E4E7E", "藏青"), ("8D4BBB", "紫"), ("815463", "紫酱"), ("4C221B", "紫檀"), ("B0A4E3", "雪青"),
    ("FFFBF0", "象牙白"), ("F0FCFF", "雪白"), ("E9E7EF", "银白"), ("75878A", "苍色"), ("50616D", "墨灰"),
    ("161823", "漆黑"), ("3D3B4F", "玄青"), ("A88462", "驼色"), ("9C5333", "赭石"), ("7C4B00", "棕黑"),
]


def fields():
    lists = {}
    f = ["常用颜色"]
    for form, value, name in COMMON:
        f.append("0%04d%s" % (value, name) if form == "0" else "#%s%s" % (value, name))
    lists[100] = f
    lists[101] = ["系统颜色"] + ["@%02X%s" % (n, name) for n, name in SYSTEM]
    f = ["网页颜色"]
    for item in WEB.replace("\n", "").split("|"):
        name, value = item.split()
        f.append("#%s%s" % (value, name))
    lists[102] = f
    lists[103] = ["中国传统色"] + ["#%s%s" % (value, name) for value, name in CHINESE]
    return lists


for lid, f in fields().items():
    path = os.path.join(ROOT, "colorlist", "%d.txt" % lid)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write("|".join(f).encode("gbk"))
