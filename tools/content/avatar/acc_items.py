from catalog import *


def necklaces():
    return []


def earrings():
    return []


def hats():
    return []


def glasses():
    return []


def bags():
    return []


def wings():
    return []


def tails():
    return []
