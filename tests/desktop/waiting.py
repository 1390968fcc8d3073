"""Waiting for what a person would see: a condition asked again and again until it holds, as the eye looks again,
never a fixed time."""

import time


def wait_for(condition, timeout=10, message="condition not met"):
    """The condition's first true value; AssertionError with the message when it has none within timeout seconds.
    It is asked once more after the time is up, so that a slow machine still gets its last look."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(message)
        time.sleep(0.05)
