# SPDX-License-Identifier: MIT
"""Every wearable list of the catalogue, A..U, as drawing data."""
import acc_items
import face_items
import hair_items
import pose_items
import wear_items


def wearables():
    """Every wearable list, A..U, in catalogue order."""
    return {
        'A': face_items.eyebrows(), 'B': face_items.eyes(), 'C': face_items.mouths(),
        'D': face_items.faces(), 'E': face_items.adornments(),
        'F': hair_items.front(), 'G': hair_items.back(), 'H': hair_items.extra(),
        'I': wear_items.tops(), 'J': wear_items.pants(), 'K': wear_items.skirts(),
        'L': pose_items.poses(), 'M': wear_items.socks(), 'N': wear_items.shoes(),
        'O': acc_items.necklaces(), 'P': acc_items.earrings(), 'Q': acc_items.hats(),
        'R': acc_items.glasses(), 'S': acc_items.bags(), 'T': acc_items.wings(), 'U': acc_items.tails(),
    }
