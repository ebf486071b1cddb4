"""placeholder"""


def entries():
    return []
