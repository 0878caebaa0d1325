#!/usr/bin/env python3
"""Checks that the tests catch one-line faults: each change of a list is applied on its
own to a scratch copy of the checkout, the test program named for it is rebuilt and run,
and the change is reported caught (the program failed) or UNCAUGHT (it passed).

Usage:
    scripts/mutate.py scripts/mutations/survivors.txt [more lists...]
    scripts/mutate.py --rev HEAD -j 2 scripts/mutations/survivors.txt
    scripts/mutate.py --only tween scripts/mutations/survivors.txt   # names containing "tween"

Options:
    --rev REV       copy the files of a commit instead of the working tree as it is now
                    (tracked files and untracked ones git does not ignore)
    --scratch DIR   where the copy and its build live (default: a folder under the
                    system temp folder named after this checkout); kept between runs so
                    later runs rebuild only what changed. --fresh empties it first.
    -j N            build jobs (default 3)
    --preset NAME   CMake configure and build preset (default release)
    --timeout S     seconds a test program may run; a run past it counts as caught
                    (default 900)
    --only TEXT     run only the changes whose name contains TEXT (may be repeated)

The working tree this is run from is never modified. Before any change, every named
test program is built and run unchanged: a list is checked only against a green tree.
Exit status: 0 when every change was caught; 1 when one was not, failed to build, or
could not be applied (its text not found); 2 on bad usage or a red baseline.

The list format: blocks separated by blank lines, one "key: value" per line, "#" starts a
comment line. Keys:
    name:    a short label (default: file and line)
    file:    the path from the repository root
    find:    text on one line of the file, found exactly once (or the first time after
             `after`); only that text is replaced, the rest of the line stays
    line:    instead of find: the number of the line whose whole text is replaced
    after:   optional, text found exactly once in the file; find is looked for after it
    replace: the new text (may be empty: the found text is dropped)
    target:  the test program's CMake target, e.g. platform_physics_tests
    args:    optional arguments for the test program, e.g. --gtest_filter=Queries.*

Example:
    name: a touching collider is not an overlap
    file: platform/physics/PhysicsWorld.cpp
    find: glm::dot(d, d) <= radius * radius
    replace: glm::dot(d, d) < radius * radius
    target: platform_physics_tests
"""

from __future__ import annotations

import argparse
import filecmp
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tarfile
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

KEYS = {"name", "file", "find", "line", "after", "replace", "target", "args"}


@dataclass
class Change:
    origin: str  # list file and line, for messages
    values: dict[str, str] = field(default_factory=dict)

    @property
    def name(self) -> str:
        return self.values.get("name") or f"{self.values.get('file')}:{self.values.get('line') or self.values.get('find')}"

    @property
    def target(self) -> str:
        return self.values["target"]


def parse_list(path: Path) -> list[Change]:
    changes: list[Change] = []
    current: Change | None = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.rstrip("\n")
        if not line.strip():
            current = None
            continue
        if line.lstrip().startswith("#"):
            continue
        key, sep, value = line.partition(":")
        key = key.strip()
        if not sep or key not in KEYS:
            raise SystemExit(f"{path}:{number}: expected 'key: value' with a key of {sorted(KEYS)}")
        if current is None:
            current = Change(f"{path}:{number}")
            changes.append(current)
        if key in current.values:
            raise SystemExit(f"{path}:{number}: '{key}' given twice in one change")
        # One space after the colon belongs to the format; the rest is the value.
        current.values[key] = value[1:] if value.startswith(" ") else value
    for change in changes:
        v = change.values
        missing = [k for k in ("file", "target") if k not in v]
        if ("find" in v) == ("line" in v):
            missing.append("find or line (one of them)")
        if "replace" not in v:
            missing.append("replace")
        if missing:
            raise SystemExit(f"{change.origin}: missing {', '.join(missing)}")
    return changes


def apply(text: str, change: Change) -> str:
    """The file's text with the change made; ValueError when it cannot be placed."""
    v = change.values
    if "line" in v:
        lines = text.split("\n")
        index = int(v["line"]) - 1
        if not 0 <= index < len(lines):
            raise ValueError(f"no line {v['line']}")
        lines[index] = v["replace"]
        return "\n".join(lines)
    start = 0
    if "after" in v:
        if text.count(v["after"]) != 1:
            raise ValueError(f"'after' text found {text.count(v['after'])} times, not once")
        start = text.index(v["after"]) + len(v["after"])
    find = v["find"]
    if not find or "\n" in find:
        raise ValueError("'find' must be text on one line")
    at = text.find(find, start)
    if at < 0:
        raise ValueError("'find' text not found")
    if "after" not in v and text.count(find) != 1:
        raise ValueError(f"'find' text found {text.count(find)} times; give 'after' to say which")
    return text[:at] + v["replace"] + text[at + len(find):]


def git(repo: Path, *args: str, **kw) -> subprocess.CompletedProcess:
    return subprocess.run(["git", "-C", str(repo), *args], check=True, capture_output=True, **kw)


def stage_files(repo: Path, rev: str | None, staging: Path) -> Path:
    """A folder holding the files to test: the working tree's own or a commit's."""
    if rev is None:
        return repo
    staging.mkdir(parents=True, exist_ok=True)
    archive = git(repo, "archive", "--format=tar", rev).stdout
    with tempfile.TemporaryFile() as f:
        f.write(archive)
        f.seek(0)
        with tarfile.open(fileobj=f) as tar:
            if hasattr(tarfile, "data_filter"):
                tar.extractall(staging, filter="data")
            else:
                tar.extractall(staging)
    return staging


def listed_files(repo: Path, root: Path, rev: str | None) -> list[str]:
    if rev is None:
        out = git(repo, "ls-files", "-z", "--cached", "--others", "--exclude-standard").stdout
        names = [n for n in out.decode().split("\0") if n]
        return [n for n in names if (root / n).is_file() and not (root / n).is_symlink()]
    return [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file() and not p.is_symlink()]


def sync(source_root: Path, names: list[str], dest: Path) -> int:
    """Makes dest hold exactly these files. Only files whose content differs are written, so
    their times change and the build redoes only what they reach. Answers the count written."""
    wanted = set(names)
    written = 0
    for name in names:
        src, dst = source_root / name, dest / name
        if dst.is_file() and filecmp.cmp(src, dst, shallow=False):
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
        written += 1
    for folder, subfolders, files in os.walk(dest):
        if Path(folder) == dest and "build" in subfolders:
            subfolders.remove("build")  # the scratch build, kept between runs
        for file in files:
            path = Path(folder) / file
            if path.relative_to(dest).as_posix() not in wanted:
                path.unlink()
    return written


class Scratch:
    def __init__(self, src: Path, preset: str, jobs: int, timeout: float):
        self.src = src
        self.preset = preset
        self.jobs = jobs
        self.timeout = timeout
        self._programs: dict[str, Path] = {}

    def configure(self) -> None:
        if not (self.src / "build" / self.preset / "build.ninja").exists():
            subprocess.run(["cmake", "--preset", self.preset], cwd=self.src, check=True, stdout=subprocess.DEVNULL)

    def build(self, target: str) -> tuple[bool, str]:
        run = subprocess.run(["cmake", "--build", "--preset", self.preset, "-j", str(self.jobs), "--target", target],
                             cwd=self.src, capture_output=True, text=True)
        return run.returncode == 0, run.stdout[-4000:] + run.stderr[-4000:]

    def program(self, target: str) -> Path:
        if target not in self._programs:
            found = [p for p in (self.src / "build" / self.preset).rglob(target) if p.is_file() and os.access(p, os.X_OK)]
            if len(found) != 1:
                raise SystemExit(f"test program {target}: found {len(found)} built files of that name")
            self._programs[target] = found[0]
        return self._programs[target]

    def run(self, target: str, args: str) -> tuple[str, list[str]]:
        """'pass', 'fail' or 'timeout', and the names of the failed tests."""
        try:
            run = subprocess.run([str(self.program(target)), *shlex.split(args)], cwd=self.src,
                                 capture_output=True, text=True, errors="replace", timeout=self.timeout)
        except subprocess.TimeoutExpired:
            return "timeout", []
        return ("pass" if run.returncode == 0 else "fail"), failed_tests(run.stdout)


def failed_tests(output: str) -> list[str]:
    """The test names of the program's "[  FAILED  ] Suite.Name" lines, once each."""
    names: list[str] = []
    for line in output.splitlines():
        if line.startswith("[  FAILED  ] "):
            word = line[len("[  FAILED  ] "):].split(" ", 1)[0].rstrip(",")
            if "." in word and word not in names:
                names.append(word)
    return names


def default_scratch(repo: Path) -> Path:
    key = hashlib.sha1(str(repo).encode()).hexdigest()[:10]
    return Path(tempfile.gettempdir()) / f"snake-mutate-{key}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("lists", nargs="+", type=Path)
    parser.add_argument("--rev")
    parser.add_argument("--scratch", type=Path)
    parser.add_argument("--fresh", action="store_true")
    parser.add_argument("-j", "--jobs", type=int, default=3)
    parser.add_argument("--preset", default="release")
    parser.add_argument("--timeout", type=float, default=900)
    parser.add_argument("--only", action="append")
    args = parser.parse_args()

    repo = Path(git(Path.cwd(), "rev-parse", "--show-toplevel", text=True).stdout.strip())
    changes = [c for path in args.lists for c in parse_list(path)]
    if args.only:
        changes = [c for c in changes if any(text in c.name for text in args.only)]
    if not changes:
        print("no changes to check", file=sys.stderr)
        return 2

    scratch_root = (args.scratch or default_scratch(repo)).resolve()
    inside = scratch_root == repo or repo in scratch_root.parents
    if inside and not (repo / "build") in scratch_root.parents:
        print("the scratch folder must lie outside the checkout (or inside its build folder)", file=sys.stderr)
        return 2
    if args.fresh and scratch_root.exists():
        shutil.rmtree(scratch_root)
    src = scratch_root / "src"
    src.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as staging_dir:
        root = stage_files(repo, args.rev, Path(staging_dir))
        written = sync(root, listed_files(repo, root, args.rev), src)
    print(f"scratch copy in {src} ({written} files written)", flush=True)

    scratch = Scratch(src, args.preset, args.jobs, args.timeout)
    scratch.configure()
    for target in dict.fromkeys(c.target for c in changes):
        print(f"baseline: building and running {target} unchanged", flush=True)
        ok, log = scratch.build(target)
        if not ok:
            print(f"baseline: {target} does not build unchanged\n{log}", file=sys.stderr)
            return 2
        outcome, failed = scratch.run(target, "")
        if outcome != "pass":
            print(f"baseline: {target} fails unchanged ({outcome}: {' '.join(failed)}): fix the tests first",
                  file=sys.stderr)
            return 2

    results: dict[str, int] = {}
    width = max(len(c.name) for c in changes)
    for change in changes:
        path = src / change.values["file"]
        original = path.read_text(encoding="utf-8") if path.is_file() else None
        try:
            if original is None:
                raise ValueError("no such file")
            mutated = apply(original, change)
        except ValueError as error:
            verdict = f"NOT APPLIED ({error}; {change.origin})"
        else:
            try:
                path.write_text(mutated, encoding="utf-8")
                ok, log = scratch.build(change.target)
                if not ok:
                    errors = [line.strip() for line in log.splitlines() if "error:" in line]
                    verdict = "BUILD FAILED" + (f" ({errors[0][:160]})" if errors else "")
                else:
                    outcome, failed = scratch.run(change.target, change.values.get("args", ""))
                    verdict = {"fail": "caught", "timeout": "caught (timed out)", "pass": "UNCAUGHT"}[outcome]
                    if failed:
                        verdict += f" ({' '.join(failed[:3])}{' ...' if len(failed) > 3 else ''})"
            finally:
                path.write_text(original, encoding="utf-8")
        kind = verdict.split(" (")[0]
        results[kind] = results.get(kind, 0) + 1
        print(f"{change.name:<{width}}  {change.target:<36} {verdict}", flush=True)

    print(", ".join(f"{n} {k.lower()}" for k, n in results.items()))
    return 0 if set(results) <= {"caught"} else 1


if __name__ == "__main__":
    sys.exit(main())
