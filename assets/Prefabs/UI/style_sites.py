"""Where the screen generators spell out a look, read from their source with
Python's ast: every call of Text(...), Look(...), Button(...), Mask(...),
NAMED.but(...) or dataclasses' replace(NAMED, ...) whose arguments are
literals, the kit's named inks and looks, or constants of the generator's own
module. A function that returns such a call with some of its parameters in it
is a builder: each call of it is a spelling at the caller's line, with the
caller's arguments in it.

Names are followed through the imports into the kit (the modules beside the
generator or in this folder: layout_kit.py, kit_styles.py), whatever they are
imported as: `from layout_kit import *`, `import layout_kit as lk` and
`from kit_styles import INK_28 as BODY` all reach the kit's looks and
builders, and a builder of the kit is called like one of the generator's own.

A call whose look is known only when the generator runs (a loop's variable, a
look handed in), and a call of the kit that makes a look the source does not
show (a kit function that is no plain builder, a name the kit lacks), is
listed apart by its source text, so that nothing is skipped without a trace."""
import ast
import dataclasses
import glob
import os

import kit_styles

STYLE_CLASSES = (kit_styles.Text, kit_styles.Look, kit_styles.Button, kit_styles.Mask)
HERE = os.path.dirname(os.path.abspath(__file__))


class Unknown(Exception):
    """An argument only the running generator knows."""


class Module:
    """A module a generator imports: its names, as far as the source shows them."""

    def __init__(self, name, names, kit):
        self.name, self.names, self.kit = name, names, kit


class Builder:
    """A function that returns one look built from its parameters."""

    def __init__(self, name, params, defaults, body, env):
        self.name, self.params, self.defaults, self.body, self.env = name, params, defaults, body, env


class Opaque:
    """A kit function that makes a look in a way the source does not show."""

    def __init__(self, name):
        self.name = name


REPLACE = object()  # dataclasses.replace
PLAIN = object()  # a name whose value the source does not show: no look's maker


def evaluate(node, env):
    if isinstance(node, ast.Constant):
        return node.value
    if isinstance(node, (ast.Name, ast.Attribute)):
        value = lookup(node, env)
        if value is PLAIN:
            raise Unknown(ast.dump(node)[:40])
        return value
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
        return -evaluate(node.operand, env)
    if isinstance(node, ast.BinOp) and isinstance(node.op, (ast.Add, ast.Sub, ast.Mult)):
        a, b = evaluate(node.left, env), evaluate(node.right, env)
        return a + b if isinstance(node.op, ast.Add) else a - b if isinstance(node.op, ast.Sub) else a * b
    if isinstance(node, (ast.Tuple, ast.List)):
        return tuple(evaluate(e, env) for e in node.elts)
    if isinstance(node, ast.Call):
        return style_of(node, env)
    raise Unknown(ast.dump(node)[:40])


def lookup(node, env):
    """What a name or a module's attribute is bound to; PLAIN when the source
    does not show its value; Unknown when nothing of that name is there."""
    if isinstance(node, ast.Name):
        if node.id in env:
            return env[node.id]
        raise Unknown(node.id)
    if isinstance(node, ast.Attribute):
        base = lookup(node.value, env)
        if isinstance(base, Module):
            if node.attr in base.names:
                return base.names[node.attr]
            raise Unknown("%s.%s" % (base.name, node.attr))
        return PLAIN
    return PLAIN


def callee(call, env):
    """What a call calls, when the source says: a style class, replace, a
    builder, an opaque kit function, "but", or None (not a look's maker, or
    nothing the names lead to)."""
    f = call.func
    if isinstance(f, ast.Attribute) and f.attr == "but":
        return "but"
    try:
        target = lookup(f, env)
    except Unknown:
        # a name the kit lacks, reached through a kit module
        if isinstance(f, ast.Attribute):
            try:
                module = evaluate(f.value, env)
            except Unknown:
                return None
            if isinstance(module, Module) and module.kit:
                return Opaque("%s.%s" % (module.name, f.attr))
        return None
    if target is REPLACE or isinstance(target, (Builder, Opaque)):
        return target
    if isinstance(target, type) and issubclass(target, STYLE_CLASSES):
        return target
    return None


def style_of(call, env):
    """The look a style call spells, or Unknown."""
    if any(k.arg is None for k in call.keywords) or any(isinstance(a, ast.Starred) for a in call.args):
        raise Unknown("*args")
    what = callee(call, env)
    if what is None:
        raise Unknown("not a look")
    if isinstance(what, Opaque):
        raise Unknown(what.name)
    if isinstance(what, Builder):
        local = dict(what.env)
        for p, d in what.defaults.items():
            local[p] = evaluate(d, what.env)
        if len(call.args) > len(what.params):
            raise Unknown("too many arguments")
        for p, a in zip(what.params, call.args):
            local[p] = evaluate(a, env)
        for k in call.keywords:
            local[k.arg] = evaluate(k.value, env)
        return style_of(what.body, local)
    args = [evaluate(a, env) for a in call.args]
    kwargs = {k.arg: evaluate(k.value, env) for k in call.keywords}
    if what == "but":
        base = evaluate(call.func.value, env)
        if not isinstance(base, kit_styles._Style):
            raise Unknown("but() of no look")
        return base.but(**kwargs)
    if what is REPLACE:
        if len(args) != 1 or not isinstance(args[0], kit_styles._Style):
            raise Unknown("replace() of no look")
        return dataclasses.replace(args[0], **kwargs)
    return what(*args, **kwargs)


def is_style_call(node, env):
    return isinstance(node, ast.Call) and callee(node, env) is not None


def hides_a_look(fn, env):
    """Whether a function makes a look from what it is given (its
    parameters, its locals): a look its callers' source does not show."""
    for n in ast.walk(fn):
        if isinstance(n, ast.Call) and callee(n, env) is not None:
            try:
                style_of(n, env)
            except (Unknown, TypeError):
                return True
    return False


def bind_imports(stmt, env, folder, modules):
    """The names an import statement binds, kit modules read from their source."""
    if isinstance(stmt, ast.Import):
        for a in stmt.names:
            top = a.name.split(".")[0]
            mod = load_module(a.name, folder, modules) if a.asname or a.name == top else None
            env[a.asname or top] = mod if mod is not None else Module(top, {}, False)
    elif isinstance(stmt, ast.ImportFrom) and stmt.module and not stmt.level:
        mod = load_module(stmt.module, folder, modules)
        if mod is None:
            return
        for a in stmt.names:
            if a.name == "*":
                env.update({k: v for k, v in mod.names.items() if not k.startswith("_")})
            elif a.name in mod.names:
                env[a.asname or a.name] = mod.names[a.name]
            else:
                env.pop(a.asname or a.name, None)


def load_module(name, folder, modules):
    """A module by its import name: the kit's (a file beside the generator or
    in this folder) read from its source, dataclasses' replace, or None."""
    if name == "dataclasses":
        return Module(name, {"replace": REPLACE}, False)
    if name in modules:
        return modules[name]
    for d in (folder, HERE):
        path = os.path.join(d, name + ".py")
        if os.path.isfile(path):
            modules[name] = None  # an import cycle sees nothing
            with open(path, encoding="utf-8") as f:
                tree = ast.parse(f.read(), filename=path)
            env, _ = module_names(tree, os.path.dirname(path), modules, kit=True)
            modules[name] = Module(name, env, True)
            return modules[name]
    return None


def module_names(tree, folder, modules, kit=False):
    """A module's names as its source binds them at the top level: imports,
    constants (literals and looks), builders, kit functions (kit=True) that
    make looks in ways their callers' source does not show, and classes (the kit's looks' own, taken
    from kit_styles). Also the builders' bodies, which are spelled at each
    caller's line rather than their own."""
    env, bodies, functions = {}, set(), []
    for stmt in tree.body:
        if isinstance(stmt, (ast.Import, ast.ImportFrom)):
            bind_imports(stmt, env, folder, modules)
        elif isinstance(stmt, ast.Assign):
            assign(stmt, env)
        elif isinstance(stmt, ast.ClassDef):
            real = getattr(kit_styles, stmt.name, None)
            env[stmt.name] = real if isinstance(real, type) and issubclass(real, STYLE_CLASSES) else PLAIN
        elif isinstance(stmt, ast.FunctionDef):
            ret = stmt.body[-1] if stmt.body else None
            simple = len(stmt.body) == 1 or (len(stmt.body) == 2 and isinstance(stmt.body[0], ast.Expr)
                                             and isinstance(stmt.body[0].value, ast.Constant))  # a docstring
            if simple and isinstance(ret, ast.Return) and ret.value is not None and is_style_call(ret.value, env):
                params = [a.arg for a in stmt.args.args]
                defaults = dict(zip(params[len(params) - len(stmt.args.defaults):], stmt.args.defaults))
                env[stmt.name] = Builder(stmt.name, params, defaults, ret.value, env)
                bodies.add(id(ret.value))
            else:
                env[stmt.name] = PLAIN
                functions.append(stmt)
    # the module's names are all bound by now, as they are when a function runs
    if kit:
        for fn in functions:
            if hides_a_look(fn, env):
                env[fn.name] = Opaque(fn.name)
    return env, bodies


def assign(stmt, env):
    """A top-level assignment: NAME = value, or NAME1, NAME2 = value1, value2."""
    for target in stmt.targets:
        names = [target] if isinstance(target, ast.Name) else list(getattr(target, "elts", []))
        try:
            value = evaluate(stmt.value, env)
            values = [value] if isinstance(target, ast.Name) else list(value)
            if len(values) != len(names):
                raise Unknown("unpacking")
        except (Unknown, TypeError):
            values = [PLAIN] * len(names)
        for n, v in zip(names, values):
            if isinstance(n, ast.Name):
                env[n.id] = v


def scan(paths=None):
    """(spelled, unknown): spelled maps each look to the set of (file, line)
    that spell it; unknown lists (file, line, source) of style calls whose
    look only the running generator knows."""
    if paths is None:
        paths = sorted(p for p in glob.glob(os.path.join(HERE, "*.py"))
                       if os.path.basename(p) not in ("kit_styles.py", "style_sites.py")
                       and not os.path.basename(p).startswith("test_"))
    spelled, unknown = {}, []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            source = f.read()
        tree = ast.parse(source, filename=path)
        name = os.path.basename(path)
        env, bodies = module_names(tree, os.path.dirname(os.path.abspath(path)), {})
        for node in ast.walk(tree):
            if not is_style_call(node, env) or id(node) in bodies:
                continue
            try:
                look = style_of(node, env)
            except (Unknown, TypeError):
                unknown.append((name, node.lineno, ast.get_source_segment(source, node)))
                continue
            spelled.setdefault(look, set()).add((name, node.lineno))
    return spelled, unknown


def spelled_twice(spelled):
    """Looks spelled out in more than one place, or spelled out beside their name."""
    names = {v: k for k, v in kit_styles.named().items()}
    return sorted("%s at %s" % (names.get(v, v), ", ".join("%s:%d" % s for s in sorted(sites)))
                  for v, sites in spelled.items() if len(sites) > 1 or v in names)
