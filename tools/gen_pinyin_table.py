#!/usr/bin/python3
"""Writes backoffice/masterdata/engine/pinyintable.cpp: the syllable list and the
reading of every two-byte GBK code used by the pinyin short codes.

Readings come from the Unicode Han readings (ICU's Han-Latin transliteration, which
gives one Hanyu Pinyin reading per character) over the hanzi areas of GBK, each code
turned into a character by glibc's iconv. Tones are dropped; u-umlaut is written v
(lv, nv, jv, qv, xv) except in lue and nue. A few characters with several readings get
the reading fixed in FIXED below. Run once by hand:
    /usr/bin/python3 tools/gen_pinyin_table.py
"""
import os
import re
import subprocess
import sys
import unicodedata

import icu

ROWS = 0xFE - 0x81 + 1          # lead bytes 0x81..0xFE
COLS = 0xFE - 0x40 + 1          # trail bytes 0x40..0xFE (191)
SYLLABLE_COUNT = 405
EMPTY_SLOT = 394                # the list keeps this entry empty

# Readings fixed for characters with several readings, and a few rows checked by hand.
FIXED = {
    "长": "zhang", "行": "hang", "都": "dou", "率": "lv", "重": "zhong", "乐": "le",
    "调": "tiao", "藏": "cang", "厦": "sha", "会": "hui",
    "啊": "a", "埃": "ai", "芭": "ba", "中": "zhong", "国": "guo", "商": "shang",
    "品": "pin", "丂": "yu",
    # 嗲 is read dia in everyday use; the list keeps the syllable for it.
    "嗲": "dia",
}

# Characters with several readings that goods names read otherwise than the general
# list does: the short code follows the reading a clerk would type for the goods
# (茄子 QZ, 苏泊尔 SBE, 豆豉 DC, 人参 RS, 果脯 GP, 蛤蜊 GL, 地瓜 DG).
GOODS_READINGS = {
    "茄": "qie", "泊": "bo", "豉": "chi", "参": "shen", "仔": "zai", "脯": "fu",
    "蛤": "ge", "粘": "nian", "地": "di", "拓": "tuo", "削": "xiao", "嚼": "jiao",
    "似": "si",
}
FIXED.update(GOODS_READINGS)

# Syllables the list has no room for, each used by one or two rare characters: the
# character's other standard reading is used instead (None: no reading).
NOT_LISTED = {"kei": "ke", "shei": "shui", "lo": "luo", "rua": "ruo", "chua": "xv",
              "hm": "xin", "lia": "liang", "den": "dun",
              "fiao": None}

# The Hanyu Pinyin syllables without tone, as the list writes them; used to fill the
# list up to its size with syllables no character of the table happens to use.
STANDARD = """
a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai
can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua
chuai chuan chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de
dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo e ei en eng er fa
fan fang fei fen feng fiao fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua
guai guan guang gui gun guo ha hai han hang hao he hei hen heng hm hng hong hou hu hua
huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu jv juan jue jun
ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan
lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu lv luan lue lun
luo m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n na nai
nan nang nao ne nei nen neng ng ni nian niang niao nie nin ning niu nong nou nu nv nuan
nue nun nuo o ou pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi
qia qian qiang qiao qie qin qing qiong qiu qv quan que qun ran rang rao re ren reng ri rong
rou ru rua ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she
shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui
sun suo ta tai tan tang tao te tei teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xv xuan
xue xun ya yai yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao
ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai
zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo
""".split()


def in_hanzi_area(lead, trail):
    if trail == 0x7F:
        return False
    if 0xB0 <= lead <= 0xF7 and trail >= 0xA1:          # GB2312 hanzi
        return True
    if 0x81 <= lead <= 0xA0:                             # GBK/3
        return True
    if 0xAA <= lead <= 0xFE and trail <= 0xA0:           # GBK/4
        return True
    return False


def decode_all(codes):
    """Each two-byte code to its character through glibc iconv ('' when unmapped)."""
    data = b"".join(bytes(c) + b"\n" for c in codes)
    out = subprocess.run(["iconv", "-c", "-f", "GBK", "-t", "UTF-8"], input=data,
                         capture_output=True, check=False).stdout.decode("utf-8")
    lines = out.split("\n")[:-1]
    assert len(lines) == len(codes), (len(lines), len(codes))
    return lines


def syllable(reading):
    """A Han-Latin reading to the syllable as the list writes it, or None."""
    s = unicodedata.normalize("NFD", reading.strip().lower())
    s = "".join(ch for ch in s if ch == "\u0308" or not unicodedata.combining(ch))
    s = s.replace("u\u0308", "v")
    s = unicodedata.normalize("NFC", s)
    if s in ("lve", "nve"):
        s = s.replace("v", "u")
    if s in ("ju", "qu", "xu"):
        s = s[0] + "v"
    if not re.fullmatch(r"[a-z]{1,6}", s):
        return None
    return NOT_LISTED.get(s, s)


def main():
    han = icu.Transliterator.createInstance("Han-Latin")
    codes = [(lead, trail) for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF)
             if in_hanzi_area(lead, trail)]
    chars = decode_all(codes)
    reading = {}
    by_char = {}
    for code, ch in zip(codes, chars):
        if len(ch) != 1:
            continue
        by_char[ch] = code
        if ch in FIXED:
            reading[code] = FIXED[ch]
            continue
        syl = syllable(han.transliterate(ch))
        if syl:
            reading[code] = syl
    for ch in FIXED:
        assert ch in by_char, ch

    used = sorted(set(reading.values()))
    unknown = [s for s in used if s not in STANDARD]
    assert not unknown, unknown
    # The list: every syllable the table uses, filled with unused standard syllables
    # in alphabetical order, one empty entry at its fixed place.
    spare = [s for s in STANDARD if s not in used]
    need = SYLLABLE_COUNT - 1 - len(used)
    assert need >= 0, len(used)
    for must in ("m", "n", "ei", "dia", "cen", "nou", "lv", "nv", "jv", "qv", "xv", "lue", "nue"):
        if must in spare:
            spare.remove(must)
            spare.insert(0, must)
    names = sorted(used + spare[:need])
    names.insert(EMPTY_SLOT - 1, "")
    assert len(names) == SYLLABLE_COUNT
    number = {name: i + 1 for i, name in enumerate(names) if name}

    table = [0] * (ROWS * COLS)
    for (lead, trail), syl in reading.items():
        table[(lead - 0x81) * COLS + (trail - 0x40)] = number[syl]

    counts = {"gb2312": 0, "gbk3": 0, "gbk4": 0}
    for (lead, trail) in reading:
        if lead >= 0xB0 and lead <= 0xF7 and trail >= 0xA1:
            counts["gb2312"] += 1
        elif lead <= 0xA0:
            counts["gbk3"] += 1
        else:
            counts["gbk4"] += 1
    print("readings:", len(reading), counts, "syllables used:", len(used))

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "backoffice", "masterdata", "engine", "pinyintable.cpp")
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Generated by tools/gen_pinyin_table.py from the Unicode Han readings over\n")
        f.write("// the hanzi areas of GBK. Do not edit by hand.\n")
        f.write('#include "backoffice/masterdata/engine/pinyintable.h"\n\n')
        f.write("namespace PinyinTable {\n\n")
        f.write("// Syllables numbered from 1; entry 0 is unused.\n")
        f.write("const char Syllables[SyllableCount + 1][8] = {\n    \"\",\n")
        for i in range(0, len(names), 10):
            f.write("    " + " ".join('"%s",' % n for n in names[i:i + 10]) + " // %d\n" % (i + 1))
        f.write("};\n\n")
        f.write("// Syllable number per two-byte code, at (lead - 0x81) * 191 + (trail - 0x40).\n")
        f.write("const quint16 CharTable[CharCount] = {\n")
        for lead in range(0x81, 0xFF):
            row = table[(lead - 0x81) * COLS:(lead - 0x80) * COLS]
            f.write("    // lead 0x%02X\n" % lead)
            for i in range(0, COLS, 16):
                f.write("    " + ",".join(str(v) for v in row[i:i + 16]) + ",\n")
        f.write("};\n\n} // namespace PinyinTable\n")
    print("wrote", path)


if __name__ == "__main__":
    sys.exit(main())
