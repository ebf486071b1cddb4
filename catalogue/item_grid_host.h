// SPDX-License-Identifier: MIT
#pragma once
// What an editor offers its item grids: a press on button i of a grid reaches the editor as i.
// The avatar editor takes item and colour presses, the scene editor item and background presses.

class ItemGridHost {
public:
    virtual ~ItemGridHost() = default;
    virtual void OnClickItem(int iIndex) = 0;
    virtual void OnClickColorItem(int iIndex) { (void)iIndex; }
    virtual void OnClickBackground(int iIndex) { (void)iIndex; }
    /// The player's language (index of the message table): the text sticker grid shows its own first.
    virtual int GridLanguage() const { return 0; }
};
