#!/usr/bin/env python3
"""Which battle properties the game's rules read, found by reading the C++
sources rather than from a list kept by hand.

    python3 tools/property_reads.py [repository root]   (prints the findings)

The rules are the code under game/battle and game/player; the screens only
show numbers. A property counts as read where a rule passes its id (a number
or a `BattleProperty::` name) to `getPropertyValue`, or to a function or
lambda that hands its own parameter on to a reader (`P(id)`, `swordProp(id)`,
`mapWeakenFactor(id)`, ...), and

* the function holding the read is called: a rule function whose every call
  (in game/ and engine/) sits in functions that are themselves never called
  reads nothing;
* for a virtual getter (`override`), some call of it can reach the hero: a call
  `x->get...()` made after `if (x->team == 1) { ... return ...; }` is made on a
  monster (team 1 is the hero's side), and so is a call through a parameter
  that every caller fills with such an `x`;
* the value reaches something a rule uses: a read that only flows, through
  local variables, into the battle point (`battle_point`: the rank board's
  number and the 战力 toast) or into a member no rule reads is not counted.

The properties the code grants by itself (role-property tracks, bloodlines,
the first property of each collection) and the ids with a constant base value
in the derivation are read from their tables in the same sources.
"""
import bisect
import os
import re
import sys

RULE_DIRS = ("game/battle", "game/player")
CALLER_DIRS = ("game", "engine")
SINKS = {"battle_point": "the rank board's battle point"}
SEED_READER = "getPropertyValue"
KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "alignas",
            "static_assert", "constexpr", "else", "do", "try", "new", "delete", "throw", "case", "noexcept",
            "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "operator", "defined"}
IDENT = re.compile(r"[A-Za-z_]\w*")
CALL = re.compile(r"(?<![\w~])([A-Za-z_]\w*)\s*\(")
FUNC_REF = re.compile(r"&\s*(?:\w+\s*::\s*)*(\w+)\b(?!\s*[\(\w:])")
GUARD = re.compile(r"\bif\s*\(\s*(\w+)\s*->\s*team\s*==\s*1\s*\)\s*\{")
INT_LITERAL = re.compile(r"^\s*(\d+)\s*$")
ENUM_NAME = re.compile(r"^\s*BattleProperty\s*::\s*(\w+)\s*$")


def strip_comments(text):
    """The text with comments and the insides of string and character
    literals blanked out; every offset stays where it was."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text[i] in "\"'" and not (text[i] == "'" and i > 0 and text[i - 1].isalnum()):
            q = text[i]
            j = i + 1
            while j < n and text[j] != q and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j, n - 1)
            out.append(q + re.sub(r"[^\n]", " ", text[i + 1:j]) + text[j])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def match_back(text, close, opener, closer):
    """Index of the bracket that opens the one at `close`, or -1."""
    depth = 0
    for k in range(close, -1, -1):
        if text[k] == closer:
            depth += 1
        elif text[k] == opener:
            depth -= 1
            if depth == 0:
                return k
    return -1


def match_forward(text, start, opener, closer):
    depth = 0
    for k in range(start, len(text)):
        if text[k] == opener:
            depth += 1
        elif text[k] == closer:
            depth -= 1
            if depth == 0:
                return k
    return len(text) - 1


def split_args(text):
    """Top-level comma-separated pieces of an argument or parameter list."""
    parts, depth, cur = [], 0, []
    for i, ch in enumerate(text):
        # "->", "<=", ">=", "<<" and ">>" are operators, not template brackets.
        angle = ch in "<>" and (text[i - 1:i] in ("-", "<", ">") or text[i + 1:i + 2] in ("=", "<", ">"))
        if ch in "([{" or (ch == "<" and not angle):
            depth += 1
        elif ch in ")]}" or (ch == ">" and not angle):
            depth -= 1
        if ch == "," and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    if "".join(cur).strip():
        parts.append("".join(cur))
    return parts


def param_names(params):
    names = []
    for p in split_args(params):
        p = p.split("=")[0].strip()
        words = IDENT.findall(p)
        names.append(words[-1] if len(words) >= 2 and re.search(r"\w\s*$", p) else None)
    return names


class Function:
    def __init__(self, src, kind, name, name_pos, params, start, override):
        self.src, self.kind, self.name, self.name_pos = src, kind, name, name_pos
        self.params = param_names(params)
        self.start, self.end, self.override = start, start, override

    def __repr__(self):
        return "%s:%s" % (self.src.rel, self.name)


def back(text, k):
    while k >= 0 and text[k].isspace():
        k -= 1
    return k


def ident_before(text, k):
    """(start, name) of the identifier that ends just before index k."""
    m = re.search(r"(~?[A-Za-z_]\w*)\s*$", text[max(0, k - 120):k])
    if not m:
        return None
    return max(0, k - 120) + m.start(1), m.group(1)


def classify_brace(text, pos):
    """What the `{` at pos opens: (kind, name, name position, parameters,
    override) with kind "function" or "lambda", or None for any other block."""
    k = pos
    override = False
    while True:
        head = text[max(0, k - 200):k]
        m = re.search(r"\b(const|override|noexcept|final|mutable)\s*$", head)
        if m:
            override |= m.group(1) == "override"
            k -= len(head) - m.start()
            continue
        m = re.search(r"->[\w:<>\*&, \t\n]+$", head)
        if m and re.search(r"\)\s*$", head[:m.start()]):
            k -= len(head) - m.start()
            continue
        break
    k = back(text, k - 1)
    if k < 0:
        return None
    if text[k] == "]":
        lb = match_back(text, k, "[", "]")
        m = re.search(r"\bauto\s+(\w+)\s*=\s*$", text[max(0, lb - 80):lb])
        return ("lambda", m.group(1) if m else None, -1, "", override)
    if text[k] != ")":
        return None
    lp = match_back(text, k, "(", ")")
    if lp < 0:
        return None
    j = back(text, lp - 1)
    if j >= 0 and text[j] == "]":
        lb = match_back(text, j, "[", "]")
        m = re.search(r"\bauto\s+(\w+)\s*=\s*$", text[max(0, lb - 80):lb]) if lb >= 0 else None
        return ("lambda", m.group(1) if m else None, -1, text[lp + 1:k], override)
    found = ident_before(text, lp)
    if not found or found[1] in KEYWORDS:
        return None
    start, name = found
    params = text[lp + 1:k]
    # A constructor's initializer list: walk back to its parameter list.
    while True:
        prev = back(text, start - 1)
        if prev < 0:
            break
        if text[prev] == ":" and prev > 0 and text[prev - 1] != ":":
            q = back(text, prev - 1)
            if text[q] != ")":
                break          # an access label such as "public:"
            lp2 = match_back(text, q, "(", ")")
            found = ident_before(text, lp2) if lp2 >= 0 else None
            if not found:
                return None
            start, name = found
            params = text[lp2 + 1:q]
            break
        if text[prev] == ",":
            q = back(text, prev - 1)
            if text[q] == ")":
                o = match_back(text, q, "(", ")")
            elif text[q] == "}":
                o = match_back(text, q, "{", "}")
            else:
                return None
            found = ident_before(text, o) if o >= 0 else None
            if not found:
                return None
            start = found[0]
            continue
        break
    return ("function", name, start, params, override)


def parse_functions(src):
    """Every function and lambda body of one stripped source text."""
    text = src.text
    funcs, stack = [], []
    for i, ch in enumerate(text):
        if ch == "{":
            c = classify_brace(text, i)
            if c:
                f = Function(src, c[0], c[1], c[2], c[3], i, c[4])
                funcs.append(f)
                stack.append(f)
            else:
                stack.append(None)
        elif ch == "}" and stack:
            f = stack.pop()
            if f is not None:
                f.end = i
    return funcs


class Source:
    def __init__(self, root, rel):
        self.rel = rel
        self.unit = os.path.splitext(os.path.basename(rel))[0]
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as fh:
            self.raw = fh.read()
        self.text = strip_comments(self.raw)
        self.rule = any(rel.startswith(d + "/") for d in RULE_DIRS)
        self.funcs = parse_functions(self)
        self.heads = {f.name_pos for f in self.funcs if f.name_pos >= 0}

    def function_at(self, pos, lambdas=False):
        """The innermost function (with lambdas: or lambda) around pos."""
        best = None
        for f in self.funcs:
            if f.start < pos < f.end and (lambdas or f.kind == "function"):
                if best is None or f.start > best.start:
                    best = f
        return best

    def line(self, pos):
        return self.raw.count("\n", 0, pos) + 1


class CallSite:
    def __init__(self, src, name, pos, args_start, args_end, receiver, caller):
        self.src, self.name, self.pos = src, name, pos
        self.args = split_args(src.text[args_start:args_end])
        self.receiver = receiver   # the name before "->" or ".", "" when unqualified, None after "::"
        self.caller = caller       # the enclosing function (a lambda counts as its function)


def receiver_of(text, pos):
    k = pos - 1
    while k >= 0 and text[k].isspace():
        k -= 1
    if k >= 1 and text[k - 1:k + 1] == "->":
        k -= 2
    elif k >= 0 and text[k] == ".":
        k -= 1
    elif k >= 1 and text[k - 1:k + 1] == "::":
        return None
    else:
        return ""
    while k >= 0 and text[k].isspace():
        k -= 1
    if k >= 0 and text[k] == ")":
        k = match_back(text, k, "(", ")") - 1
    end = k + 1
    while k >= 0 and (text[k].isalnum() or text[k] == "_"):
        k -= 1
    return text[k + 1:end] or "?"


def read_sources(root):
    out = []
    for d in CALLER_DIRS:
        for dirpath, dirs, files in os.walk(os.path.join(root, d)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith((".cpp", ".hpp", ".h")):
                    out.append(Source(root, os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")))
    return out


def calls_in(src):
    """Every call (and every `&name` taken) inside a function body; a
    declaration or a definition's own head is not a call."""
    sites = []
    for m in CALL.finditer(src.text):
        name = m.group(1)
        if name in KEYWORDS or m.start() in src.heads:
            continue
        caller = src.function_at(m.start())
        if caller is None:
            continue
        lp = m.end() - 1
        rp = match_forward(src.text, lp, "(", ")")
        sites.append(CallSite(src, name, m.start(), lp + 1, rp, receiver_of(src.text, m.start()), caller))
    for m in FUNC_REF.finditer(src.text):
        caller = src.function_at(m.start())
        if caller is not None:
            sites.append(CallSite(src, m.group(1), m.start(), m.end(), m.end(), "", caller))
    sites.sort(key=lambda c: c.pos)
    return sites


def battle_property_names(root):
    with open(os.path.join(root, "game", "masterdata", "game_const.hpp"), encoding="utf-8") as fh:
        text = strip_comments(fh.read())
    m = re.search(r"struct\s+BattleProperty\s*\{", text)
    if not m:
        return {}
    body = text[m.end():match_forward(text, m.end() - 1, "{", "}")]
    return {name: int(v) for name, v in re.findall(r"(\w+)\s*=\s*(\d+)", body) if name not in ("min", "max")}


def property_id(arg, names):
    m = INT_LITERAL.match(arg)
    if m:
        return int(m.group(1))
    m = ENUM_NAME.match(arg)
    if m and m.group(1) in names:
        return names[m.group(1)]
    return None


class Analysis:
    def __init__(self, root):
        self.root = root
        self.sources = read_sources(root)
        self.names = battle_property_names(root)
        self.site_lists = {src.rel: calls_in(src) for src in self.sources}
        self.sites = [c for src in self.sources for c in self.site_lists[src.rel]]
        self.by_name = {}
        for c in self.sites:
            self.by_name.setdefault(c.name, []).append(c)
        self.funcs = [f for src in self.sources for f in src.funcs]
        self.dead = self._dead_functions()
        self.readers = self._readers()
        self.not_hero = self._not_hero()
        self.reads = {}       # id -> [where]
        self.skipped = {}     # id -> [(where, why)]
        self._find_reads()

    def sites_within(self, f):
        lst = self.site_lists[f.src.rel]
        i = bisect.bisect_right([c.pos for c in lst], f.start) if lst else 0
        out = []
        while i < len(lst) and lst[i].pos < f.end:
            out.append(lst[i])
            i += 1
        return out

    # ---- which rule functions run at all

    def _dead_functions(self):
        dead = set()
        rule_funcs = [f for f in self.funcs if f.kind == "function" and f.src.rule]
        changed = True
        while changed:
            changed = False
            for f in rule_funcs:
                if f in dead:
                    continue
                callers = [s.caller for s in self.by_name.get(f.name, []) if s.caller is not f]
                if all(c in dead for c in callers):
                    dead.add(f)
                    changed = True
        return dead

    # ---- readers: getPropertyValue and whatever hands its parameter to one

    def _is_reader_call(self, site, readers):
        if site.name == "find" and site.receiver == "property_array":
            return {0}
        if site.name not in readers:
            return set()
        if site.name == SEED_READER:
            return readers[site.name][1]
        unit, idx = readers[site.name]
        return idx if site.receiver == "" and site.src.unit == unit else set()

    def _readers(self):
        readers = {SEED_READER: (None, {0})}
        changed = True
        while changed:
            changed = False
            for src in self.sources:
                if not src.rule:
                    continue
                for f in src.funcs:
                    if not f.name or not any(f.params):
                        continue
                    for s in self.sites_within(f):
                        for i in self._is_reader_call(s, readers):
                            if i >= len(s.args):
                                continue
                            used = set(IDENT.findall(s.args[i]))
                            for j, p in enumerate(f.params):
                                if p and p in used:
                                    unit, idx = readers.get(f.name, (src.unit, set()))
                                    if f.name != SEED_READER and j not in idx:
                                        readers[f.name] = (src.unit, idx | {j})
                                        changed = True
        return readers

    # ---- monsters: receivers a guard on the hero's team has ruled out

    def _guards(self):
        facts = []   # (function, variable, from position)
        for src in self.sources:
            for m in GUARD.finditer(src.text):
                close = match_forward(src.text, m.end() - 1, "{", "}")
                if re.search(r"\breturn\b", src.text[m.end():close]):
                    f = src.function_at(m.start())
                    if f is not None:
                        facts.append((f, m.group(1), close))
        return facts

    def _not_hero(self):
        facts = self._guards()
        params = set()   # (function name, parameter index)
        changed = True
        while changed:
            changed = False
            for f in self.funcs:
                if f.kind != "function" or not f.name:
                    continue
                for j, p in enumerate(f.params):
                    if not p or (f.name, j) in params:
                        continue
                    sites = [s for s in self.by_name.get(f.name, []) if s.caller not in self.dead]
                    if sites and all(j < len(s.args) and self._monster(s.caller, s.args[j].strip(), s.pos, facts,
                                                                       params) for s in sites):
                        params.add((f.name, j))
                        changed = True
        return facts, params

    def _monster(self, func, var, pos, facts, params):
        if any(f is func and v == var and pos > after for f, v, after in facts):
            return True
        return any(p == var and (func.name, j) in params for j, p in enumerate(func.params))

    def _hero_can_call(self, getter):
        facts, params = self.not_hero
        for s in self.by_name.get(getter.name, []):
            if s.caller in self.dead or s.caller is getter:
                continue
            if s.receiver and self._monster(s.caller, s.receiver, s.pos, facts, params):
                continue
            return True
        return False

    # ---- where a read value goes

    def _statement(self, text, pos, lo, hi):
        a = max(text.rfind(";", lo, pos), text.rfind("{", lo, pos), text.rfind("}", lo, pos)) + 1
        b = text.find(";", pos, hi)
        return a, (hi if b < 0 else b)

    def _target(self, stmt):
        m = re.match(r"\s*(?:(?:const|static|volatile|constexpr)\s+)*[\w:<>]+\s*[\*&]?\s+(\w+)\s*=(?!=)", stmt)
        if m:
            return m.group(1), True
        m = re.match(r"\s*(\w+)\s*[-+*/]?=(?!=)", stmt)
        if m:
            return m.group(1), False
        return None, False

    def _field_read(self, name):
        """Whether any rule source uses a member other than by assigning or
        declaring it."""
        pat = re.compile(r"\b%s\b" % re.escape(name))
        for src in self.sources:
            if not src.rule:
                continue
            for m in pat.finditer(src.text):
                after = src.text[m.end():m.end() + 3]
                if re.match(r"\s*=(?!=)", after):
                    continue
                if re.match(r"\s*[;{]", after):   # a declaration without a value
                    continue
                return True
        return False

    def _flows_to_use(self, src, func, pos, depth=0):
        """True when the value read at pos reaches something other than a
        sink or an unread member."""
        text = src.text
        a, b = self._statement(text, pos, func.start, func.end)
        target, declared = self._target(text[a:b])
        if target is None or depth > 12:
            return True
        if target in SINKS:
            return False
        local = declared or re.search(r"[\w>\*&]\s+%s\s*[=;(\{]" % re.escape(target), text[func.start:a])
        if not local:
            return self._field_read(target)
        for m in re.finditer(r"\b%s\b" % re.escape(target), text[b:func.end]):
            at = b + m.start()
            s_a, s_b = self._statement(text, at, func.start, func.end)
            if re.match(r"\s*%s\s*=(?!=)" % re.escape(target), text[s_a:s_b]):
                continue
            if self._flows_to_use(src, func, at, depth + 1):
                return True
        return False

    # ---- the reads

    def _find_reads(self):
        for s in self.sites:
            if not s.src.rule:
                continue
            for i in self._is_reader_call(s, self.readers):
                if i >= len(s.args):
                    continue
                pid = property_id(s.args[i], self.names)
                if pid is None:
                    continue
                where = "%s:%d" % (s.src.rel, s.src.line(s.pos))
                holder = s.src.function_at(s.pos, lambdas=True)
                func = s.caller
                if func in self.dead:
                    why = "in %s, which nothing calls" % func.name
                elif func.override and not self._hero_can_call(func):
                    why = "in %s, which is only asked of monsters" % func.name
                elif not self._flows_to_use(s.src, holder, s.pos):
                    why = "only feeds %s or a member no rule reads" % "/".join(SINKS)
                else:
                    self.reads.setdefault(pid, []).append(where)
                    continue
                self.skipped.setdefault(pid, []).append((where, why))

    # ---- what the code grants by itself

    def code_grants(self):
        """(what, property ids) of the grants written in the code, and the
        faults of not finding them."""
        found, faults = [], []

        def read(rel):
            with open(os.path.join(self.root, rel), encoding="utf-8") as fh:
                return strip_comments(fh.read())

        rules = read("game/player/property_rules.cpp")
        m = re.search(r"kRolePropertyTarget\s*\[\s*\d*\s*\]\s*=\s*\{([^}]*)\}", rules)
        if m:
            found.append(("role-property tracks", sorted({int(v) for v in re.findall(r"\d+", m.group(1))} - {0})))
        else:
            faults.append("game/player/property_rules.cpp: no kRolePropertyTarget table")
        m = re.search(r"kBloodBonus\s*\[\s*\d*\s*\]\s*=\s*\{(.*?)\};", rules, re.S)
        if m:
            ids = {int(a) for a, _b in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*\}", m.group(1))} - {0}
            found.append(("bloodlines", sorted(ids)))
        else:
            faults.append("game/player/property_rules.cpp: no kBloodBonus table")
        growth = read("game/masterdata/mst_growth_tables.cpp")
        m = re.search(r"base_property_1\.id\s*=\s*type\s*==\s*1\s*\?\s*(\d+)\s*:\s*(\d+)", growth)
        if m:
            found.append(("collections' first property", sorted({int(m.group(1)), int(m.group(2))})))
        else:
            faults.append("game/masterdata/mst_growth_tables.cpp: no base_property_1 id rule")
        return found, faults

    def constant_bases(self):
        """Ids the derivation gives a constant flat value before any purchase."""
        src = next((s for s in self.sources if s.rel == "game/player/property_rules.cpp"), None)
        if src is None:
            return set()
        return {int(v) for v in re.findall(r"\bsums\.flat\[(\d+)\]\.add\(\s*\d+\s*\)", src.text)}


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    a = Analysis(root)
    names = {v: k for k, v in a.names.items()}
    for pid in sorted(set(a.reads) | set(a.skipped) | set(names)):
        if pid in a.reads:
            print("read     %2d %-20s %s" % (pid, names.get(pid, "?"), ", ".join(a.reads[pid][:3])))
        else:
            whys = a.skipped.get(pid, [])
            print("not read %2d %-20s %s" % (pid, names.get(pid, "?"),
                                             "; ".join("%s %s" % w for w in whys[:3]) or "no read at all"))
    grants, faults = a.code_grants()
    for what, ids in grants:
        print("code grants (%s): %s" % (what, ids))
    for f in faults:
        print(f)
    print("constant bases: %s" % sorted(a.constant_bases()))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
