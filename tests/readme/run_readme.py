#!/usr/bin/env python3
"""Runs the commands of README.md's sh blocks as a reader would, from the repository root.

    run_readme.py REPOSITORY_ROOT [--list]

Each block runs as one shell, line by line, so a server started in the background and the
files one line writes serve the lines after it. A line fails the test when it exits
non-zero or logs an error line. Lines that build or run the whole suite (make, ctest,
cmake) are left out, and so are the benchmarks where `make bench` has not built them.
Without a display the block runs under `xvfb-run -a`; where that is missing too, the
window lines and the screenshot checks are left out.

What a reader would wait on is cut short: a window run or a server in the foreground runs
for a few seconds at most, background jobs end with their block. "/tmp/" is a fresh folder
of this run, and the default data folder lies inside it, so no run meets another's files.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

SKIPPED_PROGRAMS = {"make", "ctest", "cmake"}
REAL_TIME_SECONDS = 5  # window runs and servers in the foreground
BLOCK_TIMEOUT = 600
ERROR_LINE = re.compile(r"^\[error\]|#FATAL ERROR#", re.MULTILINE)


def blocks(readme_text):
    """The sh blocks of the README, each a list of (line number, command line)."""
    found, current, start = [], None, 0
    lines = readme_text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if current is None:
            if line.strip() == "```sh":
                current = []
        elif line.strip() == "```":
            found.append(current)
            current = None
        else:
            start = i + 1
            while line.endswith("\\") and i + 1 < len(lines):
                i += 1
                line = line[:-1] + " " + lines[i].strip()
            current.append((start, line))
        i += 1
    return found


def strip_comment(line):
    """The line without its trailing shell comment (a '#' after a blank, outside quotes)."""
    quote = None
    for k, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "#" and (k == 0 or line[k - 1] in " \t"):
            return line[:k].rstrip()
    return line.rstrip()


def words(command):
    try:
        return shlex.split(command)
    except ValueError:
        return command.split()


def is_window_run(w):
    if not w or not w[0].endswith("app/snake") or "-h" in w or "--help" in w:
        return False
    return "--window" in w or "--headless" not in w


def bound_seconds(command, w, background):
    """A real-time run shortened to REAL_TIME_SECONDS; headless runs keep their game time."""
    real_time = is_window_run(w) or (w and w[0].endswith("snake_test_server") and not background)
    if not real_time or "--help" in w:
        return command

    def cap(match):
        return match.group(1) + str(min(float(match.group(2)), REAL_TIME_SECONDS)).rstrip("0").rstrip(".")

    if "--seconds" in w:
        return re.sub(r"(--seconds\s+)([0-9.]+)", cap, command)
    after = re.match(r"\s*\S+(\s+run\b)?", command)
    return command[: after.end()] + " --seconds " + str(REAL_TIME_SECONDS) + command[after.end():]


def is_unbuilt_benchmark(w, root):
    """A benchmark program that is not built: `make bench` builds them, `make test` does not."""
    return bool(w) and "/bench/" in w[0] and not os.path.exists(os.path.join(root, w[0]))


def plan(block, can_window, root):
    """(line number, original, command to run or None when left out, why left out)."""
    out = []
    for number, line in block:
        command = strip_comment(line)
        if not command.strip():
            continue
        w = words(command)
        if w and w[0] in SKIPPED_PROGRAMS:
            out.append((number, line, None, "builds or runs the whole suite"))
            continue
        if is_unbuilt_benchmark(w, root):
            out.append((number, line, None, "a benchmark that make bench builds"))
            continue
        window = is_window_run(w) or (w and w[0].endswith("snake_screenshot_check") and "--help" not in w)
        if window and not can_window:
            out.append((number, line, None, "needs a display"))
            continue
        background = command.rstrip().endswith("&") and not command.rstrip().endswith("&&")
        out.append((number, line, bound_seconds(command, w, background), None))
    return out


def script_for(steps, root, scratch):
    """One shell for the block: each line's output and status go to files of its own."""
    text = ["cd " + shlex.quote(root), "trap 'kill $(jobs -p) 2>/dev/null' EXIT"]
    for k, (_, _, command, _) in enumerate(steps):
        if command is None:
            continue
        command = command.replace("/tmp/", scratch + "/")
        out = shlex.quote(os.path.join(scratch, "step%d.out" % k))
        status = shlex.quote(os.path.join(scratch, "step%d.status" % k))
        if command.rstrip().endswith("&") and not command.rstrip().endswith("&&"):
            text.append("{ %s } >%s 2>&1; echo 0 >%s" % (command, out, status))
        else:
            text.append("{ %s\n} >%s 2>&1; echo $? >%s" % (command, out, status))
    return "\n".join(text) + "\n"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    listing = "--list" in sys.argv[2:]
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        found = blocks(f.read())
    display = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    xvfb = shutil.which("xvfb-run")
    failures, ran = [], 0
    for index, block in enumerate(found):
        has_window = any(command and is_window_run(words(command)) for _, _, command, _ in plan(block, True, root))
        wrap = ["xvfb-run", "-a"] if has_window and not display and xvfb else []
        steps = plan(block, display or bool(xvfb), root)
        if listing:
            for number, line, command, why in steps:
                print("README.md:%d: %s" % (number, command if command else "(left out: %s) %s" % (why, line.strip())))
            continue
        if all(command is None for _, _, command, _ in steps):
            continue
        with tempfile.TemporaryDirectory(prefix="snake-readme-") as scratch:
            env = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "data-home"))
            env.pop("SNAKE_ASSETS", None)
            script = os.path.join(scratch, "block.sh")
            with open(script, "w") as f:
                f.write(script_for(steps, root, scratch))
            try:
                subprocess.run(wrap + ["bash", script], env=env, timeout=BLOCK_TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                failures.append("block %d did not end within %d s" % (index + 1, BLOCK_TIMEOUT))
            for k, (number, line, command, why) in enumerate(steps):
                if command is None:
                    print("README.md:%d: left out (%s): %s" % (number, why, line.strip()))
                    continue
                ran += 1
                try:
                    with open(os.path.join(scratch, "step%d.status" % k)) as f:
                        status = int(f.read().strip() or "-1")
                    with open(os.path.join(scratch, "step%d.out" % k), errors="replace") as f:
                        output = f.read()
                except OSError:
                    status, output = -1, "(it did not run)"
                errors = ERROR_LINE.findall(output)
                verdict = "ok" if status == 0 and not errors else "FAIL"
                print("README.md:%d: %s (exit %d): %s" % (number, verdict, status, command))
                if verdict == "FAIL":
                    error_lines = [l for l in output.splitlines() if ERROR_LINE.search(l)]
                    tail = "\n    ".join((error_lines or output.splitlines())[-10:])
                    failures.append("README.md:%d: exit %d: %s\n    %s" % (number, status, line.strip(), tail))
    if listing:
        return 0
    print("%d README commands run" % ran)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
