-- The texture viewer "texture": a framed picture in the top right corner with its name under it,
-- for looking at a texture from the console, e.g.
--   luaToImageCtrl(theGUI:GetWindow("texture"):GetControl(2)):SetTexture("ilist_levels")
--   theGUI:ShowWindow("texture")
-- It takes no input.

function FillWindow(wnd)
	wnd:SetActive(false)

	local frame = cFrameCtrl(wnd, "frame")
	frame:SetTexture("gui_system")
	frame:SetUVPos(32 / 256, 1 - 64 / 256, 0)
	frame:SetUVSize(64 / 256, 64 / 256, 0)
	frame:SetUVSize(12 / 256, 12 / 256, cCtrl.e_frmBorder)
	frame:SetPos(516, 296, 0)
	frame:SetSize(280, 300, 0)
	frame:SetSize(12, 12, cCtrl.e_frmBorder)

	local image = cImageCtrl(wnd, "texture")
	image:SetPos(528, 328, 0)
	image:SetSize(256, 256, 0)

	local name = cLabelSysCtrl(wnd, "name")
	name:SetTexture("font_system")
	name:SetFontPrt("font_system")
	name:SetSizePrt(8, 12, 0)
	name:SetAlign(cAlign.Center + cAlign.Middle)
	name:SetPos(516, 304, 0)
	name:SetSize(280, 20, 0)
	name:SetText("")
end
