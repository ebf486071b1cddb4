from catalog import *


def poses():
    return []
