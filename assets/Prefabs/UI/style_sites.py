"""Where the screen generators spell out a look, read from their source with
Python's ast: every call of Text(...), Look(...), Button(...), Mask(...) or
NAMED.but(...) whose arguments are literals, the kit's named inks and looks,
or constants of the generator's own module. A function of a generator that
returns such a call with some of its parameters in it is a builder: each call
of it is a spelling at the caller's line, with the caller's arguments in it.

A call whose arguments are known only when the generator runs (a loop's
variable, a look handed in) is listed apart by its source text, so that
nothing is skipped without a trace."""
import ast
import glob
import os

import kit_styles

STYLE_CLASSES = {c.__name__: c for c in (kit_styles.Text, kit_styles.Look, kit_styles.Button, kit_styles.Mask)}
HERE = os.path.dirname(os.path.abspath(__file__))


class Unknown(Exception):
    """An argument only the running generator knows."""


def kit_names():
    return {k: v for k, v in vars(kit_styles).items() if not k.startswith("_") and not callable(v)}


def evaluate(node, env):
    if isinstance(node, ast.Constant):
        return node.value
    if isinstance(node, ast.Name):
        if node.id in env:
            return env[node.id]
        raise Unknown(node.id)
    if isinstance(node, ast.Attribute) and isinstance(node.value, ast.Name) and node.value.id in ("kit_styles", "ks"):
        if hasattr(kit_styles, node.attr):
            return getattr(kit_styles, node.attr)
        raise Unknown(node.attr)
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


def style_class(call):
    f = call.func
    if isinstance(f, ast.Name) and f.id in STYLE_CLASSES:
        return STYLE_CLASSES[f.id]
    if isinstance(f, ast.Attribute) and f.attr in STYLE_CLASSES and isinstance(f.value, ast.Name) \
            and f.value.id in ("kit_styles", "ks"):
        return STYLE_CLASSES[f.attr]
    return None


def is_but(call):
    return isinstance(call.func, ast.Attribute) and call.func.attr == "but"


def style_of(call, env):
    """The look a style call spells, or Unknown."""
    args = [evaluate(a, env) for a in call.args]
    kwargs = {k.arg: evaluate(k.value, env) for k in call.keywords if k.arg}
    if any(k.arg is None for k in call.keywords) or any(isinstance(a, ast.Starred) for a in call.args):
        raise Unknown("*args")
    cls = style_class(call)
    if cls is not None:
        return cls(*args, **kwargs)
    if is_but(call):
        base = evaluate(call.func.value, env)
        if not isinstance(base, kit_styles._Style):
            raise Unknown("but() of no look")
        return base.but(**kwargs)
    raise Unknown("not a look")


def is_style_call(node):
    return isinstance(node, ast.Call) and (style_class(node) is not None or is_but(node))


def module_constants(tree, env):
    """The generator's own module-level names bound to literals or looks."""
    env = dict(env)
    for stmt in tree.body:
        if isinstance(stmt, ast.Assign) and len(stmt.targets) == 1 and isinstance(stmt.targets[0], ast.Name):
            try:
                env[stmt.targets[0].id] = evaluate(stmt.value, env)
            except (Unknown, TypeError):
                env.pop(stmt.targets[0].id, None)
    return env


def builders(tree):
    """Module-level functions that return one look built from their parameters."""
    out = {}
    for stmt in tree.body:
        if not isinstance(stmt, ast.FunctionDef) or len(stmt.body) != 1:
            continue
        ret = stmt.body[0]
        if isinstance(ret, ast.Return) and is_style_call(ret.value):
            params = [a.arg for a in stmt.args.args]
            defaults = dict(zip(params[len(params) - len(stmt.args.defaults):], stmt.args.defaults))
            out[stmt.name] = (params, defaults, ret.value)
    return out


def scan(paths=None):
    """(spelled, unknown): spelled maps each look to the set of (file, line)
    that spell it; unknown lists (file, line, source) of style calls whose
    look only the running generator knows."""
    if paths is None:
        paths = sorted(p for p in glob.glob(os.path.join(HERE, "*.py"))
                       if os.path.basename(p) not in ("kit_styles.py", "style_sites.py")
                       and not os.path.basename(p).startswith("test_"))
    spelled, unknown = {}, []
    base_env = kit_names()
    for path in paths:
        with open(path, encoding="utf-8") as f:
            source = f.read()
        tree = ast.parse(source, filename=path)
        name = os.path.basename(path)
        env = module_constants(tree, base_env)
        built = builders(tree)
        inside_builder = {id(b[2]) for b in built.values()}
        for node in ast.walk(tree):
            if not isinstance(node, ast.Call):
                continue
            if isinstance(node.func, ast.Name) and node.func.id in built:
                params, defaults, body = built[node.func.id]
                try:
                    local = dict(env)
                    for p, d in defaults.items():
                        local[p] = evaluate(d, env)
                    for p, a in zip(params, node.args):
                        local[p] = evaluate(a, env)
                    for k in node.keywords:
                        local[k.arg] = evaluate(k.value, env)
                    look = style_of(body, local)
                except (Unknown, TypeError):
                    unknown.append((name, node.lineno, ast.get_source_segment(source, node)))
                    continue
                spelled.setdefault(look, set()).add((name, node.lineno))
                continue
            if not is_style_call(node) or id(node) in inside_builder:
                continue
            # but() of a look named in the kit, or a class call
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
